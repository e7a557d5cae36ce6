/*
 * Tracks which long transaction is current for each document. checkOut creates the transaction
 * object in the block's database and enters it in a map keyed by document; checkIn and
 * abortLongTransaction both go through end, which removes the entry and erases the object. The map
 * holds only ids, while the objects live in their databases.
 */
#include "kocore/KoApLongTransactionManager.h"

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLongTransaction.h"
#include "kodb/KoDbObjectPointer.h"

#include <map>

namespace {

std::map<const KoApDocument*, KoDbObjectId>& current() {
    static std::map<const KoApDocument*, KoDbObjectId> transactions;
    return transactions;
}

// Ends the document's current transaction: it leaves its database.
Vorn::ErrorStatus end(const KoDbObjectId& transactionId) {
    // The map is keyed by document and only the id is given, so the values are searched one by
    // one.
    for (auto it = current().begin(); it != current().end(); ++it) {
        if (it->second != transactionId)
            continue;
        // The entry goes first, so the document can check out again even if opening or erasing the
        // object fails; the caller still gets that status.
        current().erase(it);
        KoDbObjectPointer<KoDbLongTransaction> transaction(transactionId, KoDbOpenMode::kForWrite);
        return transaction.openStatus() == Vorn::eOk ? transaction->erase()
                                                     : transaction.openStatus();
    }
    return Vorn::eInvalidId;
}

} // namespace

Vorn::ErrorStatus KoApLongTransactionManager::checkOut(KoDbObjectId& transactionId,
                                                       const KoDbObjectIdArray& ids,
                                                       const KoDbObjectId& originBlock) {
    // Nulled at the start so that every failing return leaves a null id with the caller.
    transactionId = KoDbObjectId::kNull;
    KoDbDatabase* database = originBlock.database();
    if (originBlock.isNull())
        return Vorn::eInvalidId;
    // All objects are checked before anything is created, so a bad id in the list leaves the
    // database unchanged. An empty list passes and gives a transaction with an empty work set.
    for (const KoDbObjectId& id : ids) {
        if (id.isNull() || id.database() != database)
            return Vorn::eInvalidId;
    }
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* document = documents != nullptr ? documents->document(database) : nullptr;
    // Refuses both a database without an open document and a document that already has a
    // transaction, which keeps the map at one entry per document.
    if (document == nullptr || current().count(document) != 0)
        return Vorn::eRefused;
    auto* transaction = new KoDbLongTransaction;
    KoDbObjectId id;
    const Vorn::ErrorStatus added = database->addKoDbObject(id, transaction);
    if (added != Vorn::eOk) {
        // The database did not take the object, so it is still owned here and must be deleted.
        delete transaction;
        return added;
    }
    transaction->setOriginBlock(originBlock);
    for (const KoDbObjectId& member : ids)
        transaction->addToWorkSet(member);
    // Closed once its origin block and work set are filled in, and before its id is handed out, so
    // that end can later open it for write.
    transaction->close();
    current()[document] = id;
    transactionId = id;
    return Vorn::eOk;
}

KoDbObjectId
KoApLongTransactionManager::currentLongTransactionFor(const KoApDocument* document) const {
    const auto found = current().find(document);
    // Looks up with find, so asking about a document does not create an entry for it.
    return found == current().end() ? KoDbObjectId::kNull : found->second;
}

Vorn::ErrorStatus KoApLongTransactionManager::checkIn(const KoDbObjectId& transactionId) {
    return end(transactionId);
}

Vorn::ErrorStatus
KoApLongTransactionManager::abortLongTransaction(const KoDbObjectId& transactionId, bool) {
    return end(transactionId);
}

KoApLongTransactionManager* koapLongTransactionManagerPtr() {
    static KoApLongTransactionManager manager;
    return &manager;
}

namespace kotest {
void resetLongTransactions() {
    // Forgets the ids only; transaction objects already added stay in their databases.
    current().clear();
}
} // namespace kotest

#pragma once
// The host's long transactions: objects of a block checked out for editing
// in place, at most one current transaction per document.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoApDocument;

class KoApLongTransactionManager {
public:
    // A new long transaction of the block's database with the objects as its
    // work set, current for the document of that database. eInvalidId for a
    // null block or an object of another database; eRefused when the
    // database has no open document or its document has a transaction.
    Vorn::ErrorStatus checkOut(KoDbObjectId& transactionId, const KoDbObjectIdArray& ids,
                               const KoDbObjectId& originBlock);
    // Null when the document has none.
    KoDbObjectId currentLongTransactionFor(const KoApDocument* document) const;
    // Ends the transaction: the objects keep what was done to them (the host
    // is asked to keep them; it has nothing to take back). eInvalidId for a
    // transaction that is not current.
    Vorn::ErrorStatus checkIn(const KoDbObjectId& transactionId);
    Vorn::ErrorStatus abortLongTransaction(const KoDbObjectId& transactionId,
                                           bool keepObjects = true);
};

// Null while the host gives none.
KoApLongTransactionManager* koapLongTransactionManagerPtr();

namespace kotest {
// Every document without a transaction (reset with the core library).
void resetLongTransactions();
} // namespace kotest

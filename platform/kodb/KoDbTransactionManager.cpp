/*
 * Turns transactions and flagged undo groups into levels of the database's undo history, counting
 * each kind apart so that an end or abort without an open one of its kind is refused before the
 * history is touched.
 */
#include "kodb/KoDbTransactionManager.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbUndoHistory.h"

void KoDbTransactionManager::startTransaction(const std::wstring& name) {
    mDatabase.undoHistory().beginLevel(name);
    ++mTransactions;
}

Vorn::ErrorStatus KoDbTransactionManager::endTransaction() {
    if (mTransactions == 0) {
        return Vorn::eRefused;
    }
    --mTransactions;
    return mDatabase.undoHistory().endLevel();
}

Vorn::ErrorStatus KoDbTransactionManager::abortTransaction() {
    if (mTransactions == 0) {
        return Vorn::eRefused;
    }
    --mTransactions;
    return mDatabase.undoHistory().abortLevel();
}

Vorn::ErrorStatus KoDbTransactionManager::undoGroup(int flag, const std::wstring& name) {
    if (flag == kBeginGroup) {
        mDatabase.undoHistory().beginLevel(name);
        ++mGroups;
        return Vorn::eOk;
    }
    // The history closes its innermost level whichever kind began it, so groups and transactions
    // must be properly nested.
    if (flag != kEndGroup || mGroups == 0) {
        return Vorn::eRefused;
    }
    --mGroups;
    return mDatabase.undoHistory().endLevel();
}

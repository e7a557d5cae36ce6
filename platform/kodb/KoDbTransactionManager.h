#pragma once
// The host transactions of a database. A transaction is a level of the undo
// history: ending the outermost one makes its changes one undo entry,
// aborting one restores what it changed. The undo groups of the host's undo
// controller are levels too, begun and ended by flag.

#include "kout/VornStatus.h"

#include <string>

class KoDbDatabase;

class KoDbTransactionManager {
public:
    enum UndoGroupFlag : int { kBeginGroup = 8, kEndGroup = 16 };

    explicit KoDbTransactionManager(KoDbDatabase& database) : mDatabase(database) {}

    void startTransaction(const std::wstring& name = std::wstring());
    // eRefused when no transaction is open.
    Vorn::ErrorStatus endTransaction();
    Vorn::ErrorStatus abortTransaction();
    int numActiveTransactions() const { return mTransactions; }

    // The undo controller: flag 8 begins a named group, flag 16 ends it.
    // eRefused for another flag or an end without a group.
    Vorn::ErrorStatus undoGroup(int flag, const std::wstring& name = std::wstring());

private:
    KoDbDatabase& mDatabase;
    int mTransactions = 0;
    int mGroups = 0;
};

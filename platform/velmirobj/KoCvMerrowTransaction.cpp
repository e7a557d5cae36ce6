/*
 * Ties a database transaction to the lifetime of an object: the constructor starts it and the
 * destructor settles it, by commit or abort as the flags stand at that moment. The count and the
 * reported view changes are only recorded and have no part in that choice.
 */
#include "velmirobj/KoCvMerrowTransaction.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbTransactionManager.h"

KoCvMerrowTransaction::KoCvMerrowTransaction(const KoString& displayName,
                                             const KoString& internalName, KoDbDatabase* database)
    : mDisplayName(displayName), mInternalName(internalName),
      mDatabase(database != nullptr ? database : kodbHostApplicationServices()->workingDatabase()) {
    if (mDatabase != nullptr) {
        mDatabase->transactionManager()->startTransaction(mDisplayName.str());
    }
}

KoCvMerrowTransaction::~KoCvMerrowTransaction() {
    // Without a database the constructor started nothing, so there is nothing to settle.
    if (mDatabase == nullptr) {
        return;
    }
    if (hasFlag(kCommit)) {
        mDatabase->transactionManager()->endTransaction();
    } else {
        mDatabase->transactionManager()->abortTransaction();
    }
}

void KoCvMerrowTransaction::decrementCount() {
    if (mCount > 0) {
        --mCount;
    }
}

void KoCvMerrowTransaction::reportViewChange(const KoDbObjectId& viewRepId, const KoDbXYZ& eye,
                                             const KoDbXYZ& target, const KoDbXYZ& up) {
    mViewChanges.push_back({viewRepId, eye, target, up});
}

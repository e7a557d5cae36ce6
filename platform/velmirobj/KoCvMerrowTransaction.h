#pragma once
// A host transaction of the library around a change of drawing views. It
// starts a named transaction on the database (the working database when none
// is given) with flag 1 set; at the end of the scope it commits while flag 1
// is set, and rolls back what the transaction changed once a caller cleared it.

#include "kodb/KoDbObjectId.h"
#include "kodb/KoDbXyz.h"
#include "kout/KoString.h"

#include <vector>

class KoDbDatabase;

class KoCvMerrowTransaction {
public:
    enum Flag : unsigned { kCommit = 1 };

    struct ViewChange {
        KoDbObjectId viewRepId;
        KoDbXYZ eye{};
        KoDbXYZ target{};
        KoDbXYZ up{};
    };

    KoCvMerrowTransaction(const KoString& displayName, const KoString& internalName,
                          KoDbDatabase* database = nullptr);
    ~KoCvMerrowTransaction();
    KoCvMerrowTransaction(const KoCvMerrowTransaction&) = delete;
    KoCvMerrowTransaction& operator=(const KoCvMerrowTransaction&) = delete;

    // False when there was no database to start the transaction on.
    bool isActive() const { return mDatabase != nullptr; }
    KoDbDatabase* database() const { return mDatabase; }
    const KoString& displayName() const { return mDisplayName; }
    const KoString& internalName() const { return mInternalName; }

    void setFlag(unsigned flag) { mFlags |= flag; }
    void unsetFlag(unsigned flag) { mFlags &= ~flag; }
    bool hasFlag(unsigned flag) const { return (mFlags & flag) != 0; }

    // A count the callers keep across nested edits; it does not go below 0.
    void incrementCount() { ++mCount; }
    void decrementCount();
    int count() const { return mCount; }

    // A view's new camera, reported while the transaction is open.
    void reportViewChange(const KoDbObjectId& viewRepId, const KoDbXYZ& eye, const KoDbXYZ& target,
                          const KoDbXYZ& up);
    const std::vector<ViewChange>& viewChanges() const { return mViewChanges; }

private:
    KoString mDisplayName;
    KoString mInternalName;
    KoDbDatabase* mDatabase = nullptr;
    unsigned mFlags = kCommit;
    int mCount = 0;
    std::vector<ViewChange> mViewChanges;
};

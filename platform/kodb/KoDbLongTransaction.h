#pragma once
// Objects of a block checked out for editing in place: the work set is what
// the user may change while the transaction lasts. It is an object of its
// database, opened to change its work set, from the check-out until the
// long-transaction manager ends it.

#include "kodb/KoDbObject.h"

#include <cstddef>

class KoDbLongTransaction : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // The block the objects were checked out of.
    KoDbObjectId originBlock() const;
    Vorn::ErrorStatus setOriginBlock(const KoDbObjectId& blockId);

    // eInvalidId for a null id; an id already in the set stays there once.
    Vorn::ErrorStatus addToWorkSet(const KoDbObjectId& id);
    // eInvalidId when the id is not in the set.
    Vorn::ErrorStatus removeFromWorkSet(const KoDbObjectId& id);
    bool workSetHas(const KoDbObjectId& id) const;

    // Walks the work set as it was when the walk began.
    class WorkSetIterator {
    public:
        explicit WorkSetIterator(KoDbObjectIdArray ids) : mIds(std::move(ids)) {}
        bool done() const { return mIndex >= mIds.length(); }
        void step() { ++mIndex; }
        KoDbObjectId objectId() const { return done() ? KoDbObjectId::kNull : mIds[mIndex]; }

    private:
        KoDbObjectIdArray mIds;
        int mIndex = 0;
    };
    WorkSetIterator newWorkSetIterator() const;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoDbHandle mOrigin;
    std::vector<KoDbHandle> mWorkSet;
};

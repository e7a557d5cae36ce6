#pragma once
// The associativity of a dimension with the geometry it measures, seen
// through a viewport of a layout. The stand-in keeps which dimension and
// which viewport, and counts the re-evaluations asked of it: it holds no
// dimension geometry to move.

#include "kodb/KoDbObject.h"

class KoDbDimAssoc : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectId dimObjId() const;
    Vorn::ErrorStatus setDimObjId(const KoDbObjectId& dimensionId);
    KoDbObjectId viewportId() const;
    Vorn::ErrorStatus setViewportId(const KoDbObjectId& viewportId);

    // Re-evaluates the dimension from its references. Needs the association
    // open for write; eRefused otherwise.
    Vorn::ErrorStatus updateDimension(bool updateAssociativity, bool skipReactors);
    int updateCount() const { return mUpdates; }

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoDbHandle mDimension;
    KoDbHandle mViewport;
    std::int32_t mUpdates = 0;
};

// Appends the associations of dimensions seen through the viewport, in the
// order they were made. eInvalidId when the id names no viewport.
Vorn::ErrorStatus kodbGetDimAssocIds(const KoDbObjectId& viewportId, KoDbObjectIdArray& ids);

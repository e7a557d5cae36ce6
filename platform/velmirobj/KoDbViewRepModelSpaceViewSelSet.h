#pragma once
// The selection of a model-space view that shows only part of the model
// space: the solids chosen for it. Made and owned by the drawing's
// model-space source.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFiledState.h"

#include <vector>

struct KoDbViewRepModelSpaceViewSelSetState {
    std::vector<KoDbHandle> selected;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.selected);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepModelSpaceViewSelSet
    : public KoDbFiledState<KoDbViewRepModelSpaceViewSelSetState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectIdArray selectedObjIds() const { return idsOf(mState.selected); }
    // eRefused for an object of another drawing.
    Vorn::ErrorStatus setSelectedObjIds(const KoDbObjectIdArray& ids);

    // The selection of a model-space view: partial, with the objects of its
    // set, when the view has a set that opens; else not partial, no objects.
    static void getSelectedObjIdsForView(const KoDbObjectId& viewRepId, bool& partial,
                                         KoDbObjectIdArray& objectIds);
};

#pragma once
// The model-space source of a drawing's views. A view that shows only part
// of the model space has a selection set (KoDbViewRepModelSpaceViewSelSet)
// that this source makes, updates and owns.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFiledState.h"

#include <vector>

struct KoDbViewRepModelSpaceSourceState {
    std::vector<KoDbHandle> selSets;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.selSets);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepModelSpaceSource : public KoDbFiledState<KoDbViewRepModelSpaceSourceState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // A new selection set of the objects, in their order. Needs the source
    // open for write; null when it is not, or for objects of another drawing.
    KoDbObjectId addSelSet(const KoDbObjectIdArray& objectIds);
    // The set of a view whose selection changed: for a partial view, the
    // current set (of this source) takes the objects, or a new set is made
    // when there is none; for a full view the current set is erased (the
    // library reports the erasure to its event reactor) and the answer is
    // null. Needs the source open for write; the current set unchanged when
    // the update is refused.
    KoDbObjectId updateSelSet(const KoDbObjectId& currentSetId, bool partial,
                              const KoDbObjectIdArray& objectIds);
    KoDbObjectIdArray selSetIds() const { return idsOf(mState.selSets); }

private:
    bool owns(const KoDbObjectId& setId) const;
};

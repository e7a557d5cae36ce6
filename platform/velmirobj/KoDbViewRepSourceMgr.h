#pragma once
// The view sources of a drawing: its one model-space source (the source of
// every view of the drawing's own model space) and its Merrow sources. Kept
// in the drawing's named objects; it owns the sources.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFiledState.h"

#include <vector>

struct KoDbViewRepSourceMgrState {
    KoDbHandle modelSpaceSource;
    std::vector<KoDbHandle> merrowSources;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.modelSpaceSource);
        io(s.merrowSources);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepSourceMgr : public KoDbFiledState<KoDbViewRepSourceMgrState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectId modelSpaceSourceId() const { return idOf(mState.modelSpaceSource); }
    KoDbObjectIdArray getMerrowSourceIds() const { return idsOf(mState.merrowSources); }
    // Need the manager open for write; eRefused for an object of another drawing.
    Vorn::ErrorStatus setModelSpaceSourceId(const KoDbObjectId& sourceId);
    Vorn::ErrorStatus addMerrowSourceId(const KoDbObjectId& sourceId);
};

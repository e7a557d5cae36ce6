#pragma once
// The boundary of a detail view, drawn in its parent view.

#include "koge/KoGePoint3d.h"
#include "velmirobj/KoDbViewSymbol.h"

class KoDbDetailSymbol : public KoDbViewSymbol {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // 0 to 3; eRefused for another value.
    std::int32_t modelEdgeType() const { return mState.modelEdgeType; }
    Vorn::ErrorStatus setModelEdgeType(std::int32_t type);
    // 0 circular, 1 rectangular; eRefused for another value.
    std::int32_t boundaryType() const { return mState.boundaryType; }
    Vorn::ErrorStatus setBoundaryType(std::int32_t type);
    // Where the detail view's model edge is drawn from on the paper. Kept in
    // memory only, like the colour.
    const KoGePoint3d& modelEdgeOrigin() const { return mModelEdgeOrigin; }
    Vorn::ErrorStatus setModelEdgeOrigin(const KoGePoint3d& origin);

private:
    KoGePoint3d mModelEdgeOrigin;
};

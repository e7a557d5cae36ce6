#pragma once
// One curve of a drawing view, an entity of the view's block: the projected
// curve in the drawing's units with its visibility and the body and edge of
// the model it came from. Filed as a hidden-line block of this one curve, so
// the drawing holds curves in the image the back ends write.

#include "geomentobj/KoProjectedCurve.h"
#include "kodb/KoDbEntity.h"

class KoDbViewEdge : public KoDbEntity {
public:
    KoDbViewEdge() = default;
    explicit KoDbViewEdge(KoProjectedCurve curve) : mCurve(std::move(curve)) {}

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    bool isVisible() const { return mCurve.visibility == KoEdgeVisibility::kVisible; }
    std::uint64_t bodyId() const { return mCurve.bodyId; }
    std::int32_t edgeId() const { return mCurve.edgeId; }
    // The entity's own curve (never null once filed or made with one).
    const KoGeCurve3d* curve() const { return mCurve.curve.get(); }

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoProjectedCurve mCurve;
};

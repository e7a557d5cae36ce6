#pragma once
// A circle entity, with the persistent ids the associative framework gave
// its centre (vertex) and its curve (edge).

#include "kodb/KoDbCurve.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cstdint>
#include <vector>

class KoDbCircle : public KoDbCurve {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoGePoint3d& center() const { return mCenter; }
    const KoGeVector3d& normal() const { return mNormal; }
    double radius() const { return mRadius; }
    // eRefused for a radius that is not positive and finite, a zero normal
    // or a centre that is not finite.
    Vorn::ErrorStatus set(const KoGePoint3d& center, const KoGeVector3d& normal, double radius);

    // Only rigid motions and uniform scalings keep a circle a circle; any
    // other matrix is refused.
    Vorn::ErrorStatus transformBy(const KoGeMatrix3d& matrix) override;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoGePoint3d mCenter;
    KoGeVector3d mNormal{0.0, 0.0, 1.0};
    double mRadius = 1.0;
};

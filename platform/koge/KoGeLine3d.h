/*
 * Declares the line as a curve type whose kind is fixed by the template argument of its base. The
 * stored point and direction are handed out by const reference, so changes go through set,
 * transformBy or assignment.
 */
#pragma once
// An unbounded line through a point along a direction.

#include "koge/KoGeCurve3d.h"
#include "koge/KoGeVector3d.h"

class KoGeLine3d : public KoGeCurve3dOf<KoGeLine3d, KoGe::kLine3d> {
public:
    KoGeLine3d() = default;
    KoGeLine3d(const KoGePoint3d& point, const KoGeVector3d& direction);
    KoGeLine3d(const KoGePoint3d& first, const KoGePoint3d& second);

    KoGeLine3d& set(const KoGePoint3d& point, const KoGeVector3d& direction);
    // The type of the second argument picks the overload: a vector is taken as the direction, a
    // point as a second position on the line.
    KoGeLine3d& set(const KoGePoint3d& first, const KoGePoint3d& second);
    const KoGePoint3d& pointOnLine() const { return mPoint; }
    const KoGeVector3d& direction() const { return mDirection; }
    // A line without direction answers its point.
    KoGePoint3d closestPointTo(const KoGePoint3d& point,
                               const KoGeTol& tol = KoGeContext::gTol) const;

    KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) override;
    // Compares the stored fields, not the geometry: the same line described from another of its
    // points is not equal.
    bool operator==(const KoGeLine3d& other) const {
        return mPoint == other.mPoint && mDirection == other.mDirection;
    }

private:
    KoGePoint3d mPoint;
    KoGeVector3d mDirection = KoGeVector3d::kXAxis;
};

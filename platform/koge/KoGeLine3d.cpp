/*
 * Keeps a line as a point and a direction of whatever length it was given. Nothing is normalised
 * on the way in; the closest-point calculation divides the length out instead.
 */
#include "koge/KoGeLine3d.h"

#include "koge/KoGeMatrix3d.h"

KoGeLine3d::KoGeLine3d(const KoGePoint3d& point, const KoGeVector3d& direction) {
    set(point, direction);
}

KoGeLine3d::KoGeLine3d(const KoGePoint3d& first, const KoGePoint3d& second) {
    set(first, second);
}

KoGeLine3d& KoGeLine3d::set(const KoGePoint3d& point, const KoGeVector3d& direction) {
    mPoint = point;
    mDirection = direction;
    return *this;
}

KoGeLine3d& KoGeLine3d::set(const KoGePoint3d& first, const KoGePoint3d& second) {
    return set(first, second - first);
}

KoGePoint3d KoGeLine3d::closestPointTo(const KoGePoint3d& point, const KoGeTol& tol) const {
    // Has to come before the division below, whose divisor is the squared length of the direction.
    if (mDirection.isZeroLength(tol))
        return mPoint;
    // For a line through the origin along (2, 0, 0) and the point (3, 5, 0), t is 6 / 4 = 1.5,
    // which gives (3, 0, 0).
    const double t = (point - mPoint).dotProduct(mDirection) / mDirection.dotProduct(mDirection);
    return mPoint + mDirection * t;
}

KoGeCurve3d& KoGeLine3d::transformBy(const KoGeMatrix3d& matrix) {
    mPoint.transformBy(matrix);
    mDirection.transformBy(matrix);
    return *this;
}

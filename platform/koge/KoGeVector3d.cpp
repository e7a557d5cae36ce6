/*
 * Computes vector lengths, products and tolerance-based direction tests. The parallel and
 * perpendicular tests first reject zero-length input and then work on unit vectors, so the
 * tolerance limits the angle and the lengths do not affect the result.
 */
#include "koge/KoGeVector3d.h"

#include "koge/KoGeMatrix3d.h"

#include <cmath>

const KoGeVector3d KoGeVector3d::kXAxis{1.0, 0.0, 0.0};
const KoGeVector3d KoGeVector3d::kYAxis{0.0, 1.0, 0.0};
const KoGeVector3d KoGeVector3d::kZAxis{0.0, 0.0, 1.0};

double KoGeVector3d::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

bool KoGeVector3d::isZeroLength(const KoGeTol& tol) const {
    return length() <= tol.equalVector();
}

KoGeVector3d& KoGeVector3d::normalize(const KoGeTol& tol) {
    if (!isZeroLength(tol))
        *this = *this * (1.0 / length());
    return *this;
}

KoGeVector3d KoGeVector3d::normal(const KoGeTol& tol) const {
    KoGeVector3d copy = *this;
    return copy.normalize(tol);
}

double KoGeVector3d::dotProduct(const KoGeVector3d& v) const {
    return x * v.x + y * v.y + z * v.z;
}

KoGeVector3d KoGeVector3d::crossProduct(const KoGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

bool KoGeVector3d::isParallelTo(const KoGeVector3d& other, const KoGeTol& tol) const {
    if (isZeroLength(tol) || other.isZeroLength(tol))
        return false;
    // For unit vectors the cross product's length is the sine of the angle between them, so
    // opposite vectors also count as parallel.
    return normal(tol).crossProduct(other.normal(tol)).length() <= tol.equalVector();
}

bool KoGeVector3d::isCodirectionalTo(const KoGeVector3d& other, const KoGeTol& tol) const {
    // The sign of the dot product tells the same direction from the opposite one: (1,0,0) and
    // (-2,0,0) are parallel, but their dot product is -2.
    return isParallelTo(other, tol) && dotProduct(other) > 0.0;
}

bool KoGeVector3d::isPerpendicularTo(const KoGeVector3d& other, const KoGeTol& tol) const {
    if (isZeroLength(tol) || other.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(other.normal(tol))) <= tol.equalVector();
}

bool KoGeVector3d::isEqualTo(const KoGeVector3d& other, const KoGeTol& tol) const {
    // Measures the length of the difference, not each component: with 1e-6, a gap of 8e-7 in both
    // x and y gives about 1.13e-6 and fails.
    return (*this - other).length() <= tol.equalVector();
}

KoGeVector3d& KoGeVector3d::transformBy(const KoGeMatrix3d& m) {
    // The old components are copied because x is overwritten before y and z are computed from it.
    const KoGeVector3d v = *this;
    x = m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z;
    y = m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z;
    z = m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z;
    return *this;
}

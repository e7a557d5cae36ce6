/*
 * Compares 2-D points by straight-line distance, with the tolerance itself included.
 */
#include "koge/KoGePoint2d.h"

#include <cmath>

bool KoGePoint2d::isEqualTo(const KoGePoint2d& other, const KoGeTol& tol) const {
    return std::hypot(x - other.x, y - other.y) <= tol.equalPoint();
}

/*
 * Builds, checks and tests points against a fence that is either a circle or a rectangle; the
 * shape field decides which of the other fields count. The test relies on minimum not exceeding
 * maximum, which rectangle arranges by sorting the corners.
 */
#include "geomentobj/KoViewFence.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTolerance = 1e-9;
}

KoViewFence KoViewFence::rectangle(const KoGePoint2d& corner, const KoGePoint2d& opposite) {
    KoViewFence fence;
    fence.shape = Shape::kRectangle;
    fence.minimum = {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
    fence.maximum = {std::max(corner.x, opposite.x), std::max(corner.y, opposite.y)};
    return fence;
}

bool KoViewFence::isValid() const {
    if (shape == Shape::kCircle)
        return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(radius) &&
               radius > kTolerance;
    return std::isfinite(minimum.x) && std::isfinite(minimum.y) && std::isfinite(maximum.x) &&
           std::isfinite(maximum.y) && maximum.x - minimum.x > kTolerance &&
           maximum.y - minimum.y > kTolerance;
}

bool KoViewFence::contains(double x, double y) const {
    if (shape == Shape::kCircle)
        return std::hypot(x - center.x, y - center.y) <= radius * (1.0 + kTolerance);
    // The slack grows with the longer side, so rounding cannot push a boundary point out: a 200 by
    // 50 rectangle allows 2e-7 on all four sides.
    const double slack = kTolerance * std::max(maximum.x - minimum.x, maximum.y - minimum.y);
    return x >= minimum.x - slack && x <= maximum.x + slack && y >= minimum.y - slack &&
           y <= maximum.y + slack;
}

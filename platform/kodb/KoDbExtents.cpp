/*
 * Keeps a box as two corners; adding only widens the corners already there, so a box meant to
 * start empty needs reset first.
 */
#include "kodb/KoDbExtents.h"

#include <algorithm>
#include <cfloat>

Vorn::ErrorStatus KoDbExtents::set(const KoGePoint3d& min, const KoGePoint3d& max) {
    // Equal values pass, so a flat box is accepted.
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Vorn::eRefused;
    mMin = min;
    mMax = max;
    return Vorn::eOk;
}

void KoDbExtents::reset() {
    mMin = KoGePoint3d(DBL_MAX, DBL_MAX, DBL_MAX);
    mMax = KoGePoint3d(-DBL_MAX, -DBL_MAX, -DBL_MAX);
}

void KoDbExtents::addPoint(const KoGePoint3d& point) {
    mMin = KoGePoint3d(std::min(mMin.x, point.x), std::min(mMin.y, point.y),
                       std::min(mMin.z, point.z));
    mMax = KoGePoint3d(std::max(mMax.x, point.x), std::max(mMax.y, point.y),
                       std::max(mMax.z, point.z));
}

// An empty box's corners are at the limits of double and would stretch this one across the whole
// range.
void KoDbExtents::addExt(const KoDbExtents& other) {
    if (!other.isValid())
        return;
    addPoint(other.mMin);
    addPoint(other.mMax);
}

bool KoDbExtents::isValid() const {
    return mMin.x <= mMax.x && mMin.y <= mMax.y && mMin.z <= mMax.z;
}

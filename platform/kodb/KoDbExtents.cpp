#include "kodb/KoDbExtents.h"

Vorn::ErrorStatus KoDbExtents::set(const KoGePoint3d& min, const KoGePoint3d& max) {
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Vorn::eRefused;
    mMin = min;
    mMax = max;
    return Vorn::eOk;
}

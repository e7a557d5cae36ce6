/*
 * Tests points and vectors for finite coordinates, and passes points through a drawing filer as x,
 * y, z triples.
 */
#pragma once
// Filing and checks shared by the curve entities (polyline, circle).

#include "kodb/KoDbDwgFiler.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cmath>

namespace kodbgeometry {

// One NaN or infinite coordinate is enough to make the whole point fail.
inline bool isFinite(const KoGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
inline bool isFinite(const KoGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline void writePoint(KoDbDwgFiler& filer, const KoGePoint3d& p) {
    filer.writeXYZ({p.x, p.y, p.z});
}
inline KoGePoint3d readPoint(KoDbDwgFiler& filer) {
    // The array order must match writePoint: 0 is x, 1 is y, 2 is z.
    const KoDbXYZ xyz = filer.readXYZ();
    return {xyz[0], xyz[1], xyz[2]};
}

} // namespace kodbgeometry

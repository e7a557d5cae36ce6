#pragma once
// Filing and checks shared by the geometric entities (polyline, circle).

#include "kodb/KoDbDwgFiler.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kodbgeometry {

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
    const KoDbXYZ xyz = filer.readXYZ();
    return {xyz[0], xyz[1], xyz[2]};
}

inline void writeTags(KoDbDwgFiler& filer, const std::vector<std::int32_t>& tags) {
    filer.writeUInt32(static_cast<std::uint32_t>(tags.size()));
    for (std::int32_t tag : tags)
        filer.writeInt32(tag);
}
// Stops at a count the rest of the bytes cannot hold.
inline std::vector<std::int32_t> readTags(KoDbDwgFiler& filer) {
    std::vector<std::int32_t> tags;
    const std::uint32_t count = filer.readUInt32();
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i)
        tags.push_back(filer.readInt32());
    return tags;
}

} // namespace kodbgeometry

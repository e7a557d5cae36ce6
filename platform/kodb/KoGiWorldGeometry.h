#pragma once
// The geometry a world draw puts out.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cstdint>

class KoGiWorldGeometry {
public:
    virtual ~KoGiWorldGeometry() = default;
    // Connected segments through the points; the normal and the sub-entity
    // marker are optional (null, -1).
    virtual bool polyline(std::uint32_t count, const KoGePoint3d* points,
                          const KoGeVector3d* normal = nullptr,
                          std::intptr_t subEntityMarker = -1) const = 0;
    // A closed polygon through the points.
    virtual bool polygon(std::uint32_t count, const KoGePoint3d* points) const = 0;
};

#pragma once
// The extents of bodies in model space: the box around their solids (curved
// faces included, not only their vertices).

#include "geomentobj/KoModelBody.h"

#include <vector>

class KoModelExtents {
public:
    // False, and the corners left alone, when the bodies hold no geometry.
    static bool of(const std::vector<KoModelBody>& bodies, KoGePoint3d& minimum,
                   KoGePoint3d& maximum);
};

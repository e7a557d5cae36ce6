#pragma once
// The model edges a curve constraint of a view is tied to.

#include "vizorra/VizorraTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace VZR {

struct SConstraintIds {
    std::uint64_t bodyKey = 0;
    std::uint64_t constraintKey = 0;
    // Each edge as its occurrence and the edge's index in that body.
    std::vector<std::pair<OccPath, std::int32_t>> edges;
};

} // namespace VZR

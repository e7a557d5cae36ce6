#pragma once
// The thread of a projected edge as the model server describes it; the first
// value and the pairs are the server's and pass through unchanged.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kobk::DVO {

struct ThreadInfo {
    std::uint32_t value = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    KoGePoint3d point;
    KoGeVector3d vector;

    bool operator==(const ThreadInfo&) const = default;
};

} // namespace kobk::DVO

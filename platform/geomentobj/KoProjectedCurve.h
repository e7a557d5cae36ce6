#pragma once
// One view-space curve of a projected body edge: its visibility and the body
// and edge it came from, so a view can be traced back to the model.

#include "koge/KoGeCurve3d.h"

#include <cstdint>
#include <memory>

enum class KoEdgeVisibility : std::uint8_t {
    kVisible = 1,
    kHidden = 2,
};

struct KoProjectedCurve {
    KoEdgeVisibility visibility = KoEdgeVisibility::kVisible;
    std::uint64_t bodyId = 0;
    std::int32_t edgeId = 0;
    std::unique_ptr<KoGeCurve3d> curve;
};

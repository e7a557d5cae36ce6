#pragma once
// A hidden-line block of one visible segment, for the benchmarks that fill a
// drawing with views.

#include "geomentobj/KoHiddenLineBlock.h"
#include "koge/KoGeLineSeg3d.h"

#include <cstdint>
#include <memory>
#include <vector>

inline std::vector<std::uint8_t> oneSegmentBlock() {
    KoHiddenLineBlock block;
    KoProjectedCurve segment;
    segment.bodyId = 7;
    segment.edgeId = 1;
    segment.curve = std::make_unique<KoGeLineSeg3d>(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
    block.curves.push_back(std::move(segment));
    std::vector<std::uint8_t> bytes;
    block.toBytes(bytes);
    return bytes;
}

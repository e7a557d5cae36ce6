#pragma once
// The drawing standard of a drawing, as the view reps use it.

#include <cstdint>

struct KoDbViewRepStandardInfo {
    std::int32_t resolutionType = 150; // raster resolution of shaded views (DPI)
    std::uint32_t flag1 = 0;
    std::uint32_t flag2 = 0;
    std::uint32_t flag3 = 0;
    std::int32_t projectionType = 0; // 1 = first-angle projection
    std::uint32_t lostFunctionality = 0;
    std::int32_t previewDisplay = 0; // 1 = image previews

    bool operator==(const KoDbViewRepStandardInfo&) const = default;
};

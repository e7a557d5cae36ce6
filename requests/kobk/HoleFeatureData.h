#pragma once
// The model server's data of a hole feature. Lengths are in the server's
// length unit (centimetres), angles in radians, thread sizes in the thread's
// own unit.

#include <cstdint>
#include <string>

namespace kobk {

struct HoleFeatureData {
    // Flag bits: thread A, thread B, then the hole.
    static constexpr std::uint32_t kTapInternal = 1u << 0;
    static constexpr std::uint32_t kTapRightHanded = 1u << 1;
    static constexpr std::uint32_t kTapMetric = 1u << 2;
    static constexpr std::uint32_t kTapFull = 1u << 3;
    static constexpr std::uint32_t kInternalB = 1u << 4;
    static constexpr std::uint32_t kRightHandedB = 1u << 5;
    static constexpr std::uint32_t kMetricB = 1u << 6;
    static constexpr std::uint32_t kFlatBottom = 1u << 8;
    static constexpr std::uint32_t kTapped = 1u << 9;
    static constexpr std::uint32_t kUseThreadB = 1u << 10;

    std::uint32_t flags = 0;
    std::uint32_t holeType = 0;
    std::uint32_t termination = 0;
    std::int32_t units = 0;
    std::wstring name;
    double drillPointAngle = 0.0;
    double diameter = 0.0;
    double ctDiameter2 = 0.0;
    double ctDepth2 = 0.0;
    double ctDiameter3 = 0.0;
    double ctAngle3 = 0.0;
    double ctDiameter7 = 0.0;
    double ctDepth7 = 0.0;
    std::uint32_t reserved = 0;
    std::wstring threadType;
    std::wstring nominalSize;
    std::wstring pitchDescriptionB;
    std::wstring fitClass;
    double majorDiameterMax = 0.0;
    double majorDiameterMin = 0.0;
    double minorDiameterMax = 0.0;
    double minorDiameterMin = 0.0;
    double pitchDiameterMax = 0.0;
    double pitchDiameterMin = 0.0;
    double tapDrillDiameter = 0.0;
    double threadDepth = 0.0;
    std::int32_t diameterInModel = 0;
    std::wstring nominalSizeB;
    std::wstring pitchDescription;
    double depth = 0.0;

    bool operator==(const HoleFeatureData&) const = default;
};

} // namespace kobk

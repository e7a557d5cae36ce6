#pragma once
// The model server's data of a cosmetic thread. Sizes are in the thread's own
// unit, the depth in the server's length unit.

#include <cstdint>
#include <string>

namespace kobk {

struct ThreadFeatureData {
    static constexpr std::uint32_t kFullLength = 1u << 0;
    static constexpr std::uint32_t kMetric = 1u << 1;
    static constexpr std::uint32_t kInternal = 1u << 2;
    static constexpr std::uint32_t kRightHanded = 1u << 3;

    std::uint32_t flags = 0;
    std::uint32_t reserved = 0;
    std::uint32_t kind = 0;
    std::uint32_t mode = 0;
    double majorDiameterMin = 0.0;
    double majorDiameterMax = 0.0;
    double minorDiameterMin = 0.0;
    double minorDiameterMax = 0.0;
    double depth = 0.0;
    std::wstring threadType;
    std::wstring nominalSize;
    std::wstring pitchDescription;
    std::wstring fitClass;

    bool operator==(const ThreadFeatureData&) const = default;
};

} // namespace kobk

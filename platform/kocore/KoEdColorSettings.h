#pragma once
// The host's display colours (32-bit RGB in the low three bytes).

#include <cstdint>

struct KoEdColorSettings {
    std::uint32_t modelBackground = 0x00212830;
    std::uint32_t layoutBackground = 0x00FFFFFF;
};

// The colours the host shows now.
KoEdColorSettings koedGetCurrentColors();

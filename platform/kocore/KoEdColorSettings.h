#pragma once
// The host's display colours (32-bit RGB in the low three bytes) and the
// colour new entities take.

#include "kodb/KoCmEntityColor.h"

#include <cstdint>

struct KoEdColorSettings {
    std::uint32_t modelBackground = 0x00212830;
    std::uint32_t layoutBackground = 0x00FFFFFF;
    // The pointer's cross on a layout.
    std::uint32_t layoutCrosshair = 0x00404040;
};

// The colours the host shows now.
KoEdColorSettings koedGetCurrentColors();
// The same, false when the host cannot tell.
bool koedGetCurrentColorsEx2(KoEdColorSettings& colours);

bool koedGetCurrentEntityColor(KoCmEntityColor& color);
bool koedSetCurrentEntityColor(const KoCmEntityColor& color);

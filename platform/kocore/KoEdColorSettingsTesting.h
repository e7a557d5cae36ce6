#pragma once
// Test control of the host's display colours and current entity colour.

#include "kocore/KoEdColorSettings.h"

namespace kotest {
void setCurrentColors(const KoEdColorSettings& colours);
// koedGetCurrentColorsEx2 answers false.
void setCurrentColorsUnreadable(bool unreadable);
// koedGetCurrentEntityColor and koedSetCurrentEntityColor answer false.
void setCurrentEntityColorUnavailable(bool unavailable);
// Sets of the current entity colour since the reset.
int currentEntityColorSets();
// Back to the default colours, readable; the current entity colour by layer.
void resetCurrentColors();
} // namespace kotest

#pragma once
// Test control of the host's display colours.

#include "kocore/KoEdColorSettings.h"

namespace kotest {
void setCurrentColors(const KoEdColorSettings& colours);
// Back to the default colours.
void resetCurrentColors();
} // namespace kotest

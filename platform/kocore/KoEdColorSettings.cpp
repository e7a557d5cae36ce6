#include "kocore/KoEdColorSettings.h"

#include "kocore/KoEdColorSettingsTesting.h"

namespace {
KoEdColorSettings& currentColors() {
    static KoEdColorSettings colours;
    return colours;
}
} // namespace

KoEdColorSettings koedGetCurrentColors() {
    return currentColors();
}

namespace kotest {
void setCurrentColors(const KoEdColorSettings& colours) {
    currentColors() = colours;
}
void resetCurrentColors() {
    currentColors() = KoEdColorSettings();
}
} // namespace kotest

/*
 * Keeps the display colours and the current entity colour in one shared state, which the koed
 * functions use and the kotest functions steer. While a flag is set, the calls it governs answer
 * false and leave both the caller's value and the stored one alone.
 */
#include "kocore/KoEdColorSettings.h"

#include "kocore/KoEdColorSettingsTesting.h"

namespace {

struct ColorState {
    KoEdColorSettings colours;
    bool unreadable = false;
    KoCmEntityColor entityColor;
    bool entityColorUnavailable = false;
    int entityColorSets = 0;
};

// Built on first use, so a call made during another file's static initialisation finds it ready.
ColorState& state() {
    static ColorState colours;
    return colours;
}

} // namespace

KoEdColorSettings koedGetCurrentColors() {
    return state().colours;
}

bool koedGetCurrentColorsEx2(KoEdColorSettings& colours) {
    if (state().unreadable)
        return false;
    colours = state().colours;
    return true;
}

bool koedGetCurrentEntityColor(KoCmEntityColor& color) {
    if (state().entityColorUnavailable)
        return false;
    color = state().entityColor;
    return true;
}

bool koedSetCurrentEntityColor(const KoCmEntityColor& color) {
    if (state().entityColorUnavailable)
        return false;
    state().entityColor = color;
    // Counts successful calls, not changes: setting the same colour twice adds 2.
    ++state().entityColorSets;
    return true;
}

namespace kotest {
void setCurrentColors(const KoEdColorSettings& colours) {
    state().colours = colours;
}
void setCurrentColorsUnreadable(bool unreadable) {
    state().unreadable = unreadable;
}
void setCurrentEntityColorUnavailable(bool unavailable) {
    state().entityColorUnavailable = unavailable;
}
int currentEntityColorSets() {
    return state().entityColorSets;
}
void resetCurrentColors() {
    state() = ColorState();
}
} // namespace kotest

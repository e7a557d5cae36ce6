#pragma once
// The host's small images: the badges it draws beside the cursor while a
// command runs, and the cursor's list of badges shown.

#include <cstdint>

// One badge of the host's library; the library owns it.
struct KoCursorBadge {
    std::int32_t id = 0;
};

class KoSymbolLibrary {
public:
    // The badge of that number; null for a number the host has none of
    // (zero or negative).
    static const KoCursorBadge* cursorBadge(std::int32_t id);
};

// Adds the badge to the cursor, drawn in the corner numbered by position;
// false for null or a badge already shown.
bool koedAddSupplementalCursorImage(const KoCursorBadge* badge, std::int32_t position);
// False when the badge is not shown.
bool koedRemoveSupplementalCursorImage(const KoCursorBadge* badge);

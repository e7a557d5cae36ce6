/*
 * Hands out one lasting badge per positive number and keeps the cursor's list of shown badges in
 * the prompt host state, where badges are matched by number, not by address.
 */
#include "kocore/KoSymbolLibrary.h"

#include "kocore/PromptHostState.h"

#include <algorithm>
#include <map>
#include <memory>

using kocore::promptHostState;

const KoCursorBadge* KoSymbolLibrary::cursorBadge(std::int32_t id) {
    // Badges live as long as the host, like the library's images.
    static std::map<std::int32_t, std::unique_ptr<KoCursorBadge>> badges;
    if (id <= 0)
        return nullptr;
    // The lookup inserts an empty slot for a new number, filled just below; later calls answer the
    // same pointer.
    auto& badge = badges[id];
    if (!badge)
        badge = std::make_unique<KoCursorBadge>(KoCursorBadge{id});
    return badge.get();
}

bool koedAddSupplementalCursorImage(const KoCursorBadge* badge, std::int32_t position) {
    auto& shown = promptHostState().cursorBadges;
    // Position plays no part: badge 3 shown at 1 and added again at 2 is refused and stays at 1.
    if (badge == nullptr ||
        std::any_of(shown.begin(), shown.end(), [&](const auto& b) { return b.id == badge->id; }))
        return false;
    shown.push_back({badge->id, position});
    return true;
}

bool koedRemoveSupplementalCursorImage(const KoCursorBadge* badge) {
    return badge != nullptr && std::erase_if(promptHostState().cursorBadges,
                                             [&](const auto& b) { return b.id == badge->id; }) > 0;
}

namespace kotest {

const std::vector<CursorBadgeRecord>& cursorBadges() {
    return promptHostState().cursorBadges;
}

} // namespace kotest

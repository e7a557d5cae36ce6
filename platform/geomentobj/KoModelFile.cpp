/*
 * Translates between model file kinds and their keywords through one table, so both directions
 * agree, and finds a body of a model by its id with a search from the front.
 */
#include "geomentobj/KoModelFile.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// The count must match the rows. A larger one would leave zeroed rows at the end, and the empty
// word would then be read as kPart.
constexpr std::array<std::pair<KoModelFileKind, std::string_view>, 7> kKindNames{{
    {KoModelFileKind::kPart, "part"},
    {KoModelFileKind::kAssembly, "assembly"},
    {KoModelFileKind::kPresentation, "presentation"},
    {KoModelFileKind::kSheetMetal, "sheet-metal"},
    {KoModelFileKind::kWeldment, "weldment"},
    {KoModelFileKind::kVarlet, "varlet"},
    {KoModelFileKind::kMoldry, "moldry"},
}};
} // namespace

std::string_view koModelFileKindName(KoModelFileKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind)
            return name;
    // A value outside the table gets an empty view; the others view string literals and stay valid
    // for the whole run.
    return {};
}

std::optional<KoModelFileKind> koModelFileKindFromName(std::string_view name) {
    for (const auto& [k, text] : kKindNames)
        if (text == name)
            return k;
    return std::nullopt;
}

const KoModelBody* KoModelFile::findBody(std::uint64_t bodyId) const {
    const auto found = std::find_if(bodies.begin(), bodies.end(),
                                    [&](const KoModelBody& b) { return b.id == bodyId; });
    return found == bodies.end() ? nullptr : &*found;
}

#pragma once
// The contents of one model file of our format: its kind, the representations
// it offers, its bodies and an optional thumbnail reference. The text form is
// described in KoModelFileReader.h.

#include "geomentobj/KoModelBody.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class KoModelFileKind : std::uint8_t {
    kPart,
    kAssembly,
    kPresentation,
    kSheetMetal,
    kWeldment,
    kVarlet,
    kMoldry,
};

// The keyword of a kind in the text form ("part", "assembly", ...).
std::string_view koModelFileKindName(KoModelFileKind kind);
std::optional<KoModelFileKind> koModelFileKindFromName(std::string_view name);

// One list of representation names and the name that is active (empty when none is).
struct KoRepresentationList {
    std::vector<std::wstring> names;
    std::wstring active;

    bool operator==(const KoRepresentationList&) const = default;
};

struct KoModelRepresentations {
    KoRepresentationList designViews;
    KoRepresentationList positionalReps;
    KoRepresentationList levelsOfDetail;
    KoRepresentationList presentationViews;
    // The active member is the default member.
    KoRepresentationList members;
    // Weld instances have no active one.
    std::vector<std::wstring> weldInstances;

    bool operator==(const KoModelRepresentations&) const = default;
};

struct KoModelFile {
    KoModelFileKind kind = KoModelFileKind::kPart;
    bool hasFlatPattern = false;
    KoModelRepresentations representations;
    std::vector<KoModelBody> bodies;
    // A path as written in the file; empty when the file names no thumbnail.
    std::wstring thumbnail;
    // The version the body files it names were written in (10 x major +
    // minor); 0 when the file states none.
    std::uint32_t bodyVersion = 0;

    const KoModelBody* findBody(std::uint64_t bodyId) const;

    bool operator==(const KoModelFile&) const = default;
};

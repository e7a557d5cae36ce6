/*
 * Keeps a view's settings as a comparable value: one 64-bit flag word, enumerations, camera, names
 * and section settings. Each member has a default, so a fresh record already describes a base view
 * at scale 1. On and off settings go through hasFlag and setFlag, which leave the other bits of
 * the word alone.
 */
#pragma once
// The settings of one drawing view as the model server stores them. A plain
// value record: the two carried values and the carried text are not
// interpreted and travel unchanged.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "requests/kobk/ViewEnums.h"

#include <cstdint>
#include <string>

namespace kobk {

struct ViewData {
    // Flag bits; bits not named here are carried unchanged.
    static constexpr std::uint64_t kShaded = 1ull << 0;
    static constexpr std::uint64_t kShowTangentEdges = 1ull << 1;
    static constexpr std::uint64_t kForeshortened = 1ull << 2;
    static constexpr std::uint64_t kShowInterferenceEdges = 1ull << 3;
    static constexpr std::uint64_t kCustomView = 1ull << 4;
    static constexpr std::uint64_t kExplicitCamera = 1ull << 5;
    // Bit 6 has no name here, so the numbering skips it; the same holds for bits 13 to 16 and
    // other gaps. The positions are part of the stored word and must not be closed up.
    static constexpr std::uint64_t kGetWeldSymbols = 1ull << 7;
    static constexpr std::uint64_t kShowTrails = 1ull << 8;
    static constexpr std::uint64_t kDisplayThreadFeatures = 1ull << 9;
    static constexpr std::uint64_t kDisplayWeldCosmetics = 1ull << 10;
    static constexpr std::uint64_t kDisplayWorkFeatures = 1ull << 11;
    static constexpr std::uint64_t kBendEdges = 1ull << 12;
    static constexpr std::uint64_t kDisplayPunchCenters = 1ull << 17;
    static constexpr std::uint64_t kPreviewAllComponents = 1ull << 18;
    static constexpr std::uint64_t kFlatPattern = 1ull << 19;
    static constexpr std::uint64_t kAssociative = 1ull << 20;
    static constexpr std::uint64_t kGetDimensions = 1ull << 22;
    static constexpr std::uint64_t kInheritStyle = 1ull << 24;
    static constexpr std::uint64_t kInheritScale = 1ull << 25;
    static constexpr std::uint64_t kAlignToBase = 1ull << 27;
    static constexpr std::uint64_t kShowDefinitionInBase = 1ull << 28;
    static constexpr std::uint64_t kInheritBreaks = 1ull << 30;
    static constexpr std::uint64_t kInheritBreakOuts = 1ull << 31;
    // From bit 32 on, the flags need the 64-bit word: a copy in 32 bits would drop this one and
    // those after it.
    static constexpr std::uint64_t kInheritSections = 1ull << 32;
    static constexpr std::uint64_t kInheritSlice = 1ull << 33;
    static constexpr std::uint64_t kOrientToParent = 1ull << 34;
    static constexpr std::uint64_t kReadBack = 1ull << 36;
    static constexpr std::uint64_t kSectionMethodAligned = 1ull << 37;
    static constexpr std::uint64_t kSectionFullDepth = 1ull << 38;
    static constexpr std::uint64_t kJaggedDetailBoundary = 1ull << 39;
    // Bits 8, 9, 21, 25, 26, 28, 30, 31, 32 and 33.
    static constexpr std::uint64_t kDefaultFlags = 0x3d6200300ull;

    // With a mask of several bits this is true as soon as one of them is set.
    bool hasFlag(std::uint64_t bit) const { return (flags & bit) != 0; }
    // Changes only the given bit, so unnamed bits survive. From the default word, setting kShaded
    // gives 0x3d6200301 and clearing kShowTrails gives 0x3d6200200.
    void setFlag(std::uint64_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

    // The default includes bit 21, which has no name above; assigning a word built from named bits
    // alone would lose it.
    std::uint64_t flags = kDefaultFlags;
    // The enumeration has no enumerators, so the value is given as a number; its fixed underlying
    // type allows this brace form.
    ViewEnums::EViewStyle viewStyle{1};
    ViewEnums::ERefAndNonRefTreatment referenceTreatment{0};
    std::uint32_t carriedValue1 = 0;
    ViewEnums::ESectionStandardPartsSetting sectionStandardParts{2};
    ViewEnums::EViewJustification viewJustification{0};
    ViewEnums::EViewType viewType = ViewEnums::kBaseView;
    ViewEnums::EViewOrientType viewOrientation{0};
    // Type 0 is 0x400000, not 0, so a zeroed member is not the same as this default.
    ViewEnums::EGroupType weldmentGroup = ViewEnums::kWeldmentGroupType0;
    ViewEnums::EViewReferenceDataState referenceDataState{2};
    double scale = 1.0;
    double referenceMargin = 0.0;
    std::uint32_t weldmentInstanceId = 0;
    // The default camera looks from (0, 0, 1) to the origin, down the Z axis, with Y up. Keep the
    // up direction off the line from eye to target, or the view's roll is undefined.
    KoGePoint3d eye{0.0, 0.0, 1.0};
    KoGePoint3d target{0.0, 0.0, 0.0};
    KoGeVector3d upDirection{0.0, 1.0, 0.0};
    KoGePoint3d center{0.0, 0.0, 0.0};
    std::wstring carriedText;
    std::wstring fullFileName;
    std::wstring designView;
    std::wstring levelOfDetail;
    std::wstring member;
    std::wstring positionalRepresentation;
    std::wstring presentationView;
    std::wstring weldInstance;
    double sectionDepth = 0.0;
    ViewEnums::ESectionParticipation sectionParticipation{2};
    ViewEnums::ESectionConstrainTo sectionConstraint{1};
    ViewEnums::EDetailViewFenceType detailFenceType = ViewEnums::kFenceCircular;
    std::uint32_t carriedValue2 = 2;

    // Compares every member, carried values and unnamed flag bits included, so two records can
    // differ in something no code here names. Plain doubles such as scale are compared exactly,
    // without tolerance.
    bool operator==(const ViewData&) const = default;
};

} // namespace kobk

#pragma once
// The view properties as the view editor numbers them, read from and written
// to a view's description. The editor's view kind is not the view rep's view
// type: a section view is kind 2 (view type 3) and a detail view kind 3 (view
// type 2).

#include <cstdint>

class KoDbViewRepInfo;

class KoDbViewProp {
public:
    enum class ViewType : std::int32_t {
        kBase = 0,
        kProjected = 1,
        kSection = 2,
        kDetail = 3,
        // A view type the editor does not know (the view rep's "other").
        kOther = 4,
    };

    // 0 the parent's; 1 and 2 drawn as lines (with and without hidden
    // lines), 3 and 4 the same shaded.
    enum ViewStyleType : std::int32_t {
        kStyleFromParent = 0,
        kStyleHiddenLines = 1,
        kStyleVisibleLines = 2,
        kStyleShadedHiddenLines = 3,
        kStyleShadedVisibleLines = 4,
    };
    // The whole weldment, its parts, its preparations, one weld instance.
    enum WeldmentType : std::int32_t {
        kWeldmentAll = 0,
        kWeldmentParts = 1,
        kWeldmentPreparations = 2,
        kWeldmentInstance = 3,
    };
    enum SheetMetalType : std::int32_t { kFolded = 0, kFlatPattern = 1 };
    // 0 the full depth, 1 a slice, 2 a distance.
    enum SectionDepthType : std::int32_t { kDepthFull = 0, kDepthSlice = 1, kDepthDistance = 2 };
    enum SectionProjectionType : std::int32_t { kProjectionOrthogonal = 0, kProjectionAligned = 1 };
    enum DetailBoundaryType : std::int32_t { kBoundaryCircular = 0, kBoundaryRectangular = 1 };

    static ViewType getViewType(const KoDbViewRepInfo& info);
    // The style stored in the description (the inherit flag is not read): the
    // server's style 2 is 1 (3 shaded), any other 2 (4 shaded).
    static ViewStyleType getViewStyleType(const KoDbViewRepInfo& info);
    // From the weldment group; a group of no type is the whole weldment.
    static WeldmentType getWeldmentType(const KoDbViewRepInfo& info);
    // The flat-pattern flag.
    static SheetMetalType getSheetMetalType(const KoDbViewRepInfo& info);
    // The aligned section method.
    static SectionProjectionType getSectionProjectionType(const KoDbViewRepInfo& info);

    static void setSectionDepthType(KoDbViewRepInfo& info, SectionDepthType type);
    static void setConvertedSectionDepth(KoDbViewRepInfo& info, double depth);
    // Stores the detail model edge and the boundary display it stands for
    // (0 smooth, 1 smooth with full boundary, 2 smooth with connection line,
    // 3 jagged); true when that display changed as well. A type outside 0 to
    // 3 is stored as 0.
    static bool setDetailModelEdgeType(KoDbViewRepInfo& info, std::int32_t type);
};

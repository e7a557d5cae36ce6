/*
 * Translates between a view description and the numbers the view editor uses. The getters derive
 * one editor value from the description's types and flags, while the setters write into the
 * description passed in and keep nothing here.
 */
#include "velmirobj/KoDbViewProp.h"

#include "velmirobj/KoDbDetailViewStyle.h"
#include "velmirobj/KoDbViewRepInfo.h"

// Mapped by name because the two numberings differ, so a cast would swap section and detail views.
// A value outside the listed cases also ends as kOther.
KoDbViewProp::ViewType KoDbViewProp::getViewType(const KoDbViewRepInfo& info) {
    switch (info.viewType()) {
    case KoDbViewRep::kBaseView:
        return ViewType::kBase;
    case KoDbViewRep::kProjectedView:
        return ViewType::kProjected;
    case KoDbViewRep::kSectionView:
        return ViewType::kSection;
    case KoDbViewRep::kDetailView:
        return ViewType::kDetail;
    case KoDbViewRep::kOtherView:
        break;
    }
    return ViewType::kOther;
}

// Does not return kStyleFromParent; a caller that needs it has to look at the inherit flag itself.
KoDbViewProp::ViewStyleType KoDbViewProp::getViewStyleType(const KoDbViewRepInfo& info) {
    const bool hidden = static_cast<std::uint32_t>(info.viewStyleType()) == 2;
    if (info.isShaded())
        return hidden ? kStyleShadedHiddenLines : kStyleShadedVisibleLines;
    return hidden ? kStyleHiddenLines : kStyleVisibleLines;
}

KoDbViewProp::WeldmentType KoDbViewProp::getWeldmentType(const KoDbViewRepInfo& info) {
    switch (info.weldmentGroup()) {
    case kobk::ViewEnums::kWeldmentGroupType1:
        return kWeldmentParts;
    case kobk::ViewEnums::kWeldmentGroupType2:
        return kWeldmentPreparations;
    case kobk::ViewEnums::kWeldmentGroupType3:
        return kWeldmentInstance;
    default:
        return kWeldmentAll;
    }
}

KoDbViewProp::SheetMetalType KoDbViewProp::getSheetMetalType(const KoDbViewRepInfo& info) {
    return info.wantFlatPattern() ? kFlatPattern : kFolded;
}

KoDbViewProp::SectionProjectionType
KoDbViewProp::getSectionProjectionType(const KoDbViewRepInfo& info) {
    return info.sectionMethodAligned() ? kProjectionAligned : kProjectionOrthogonal;
}

void KoDbViewProp::setSectionDepthType(KoDbViewRepInfo& info, SectionDepthType type) {
    info.setSectionDepthType(type);
}

void KoDbViewProp::setConvertedSectionDepth(KoDbViewRepInfo& info, double depth) {
    info.setConvertedSectionDepth(depth);
}

// One edge type drives three flags, of which at most one is set. Type 2 on a description with all
// three clear sets the connection line and returns true; the same call again returns false. Type 7
// is handled as 0 and clears all three.
bool KoDbViewProp::setDetailModelEdgeType(KoDbViewRepInfo& info, std::int32_t type) {
    using Edge = KoDbDetailViewStyle;
    if (type < Edge::kSmooth || type > Edge::kJagged)
        type = Edge::kSmooth;
    const bool fullBoundary = type == Edge::kSmoothWithBorder;
    const bool connectLine = type == Edge::kSmoothWithConnectionLine;
    const bool jagged = type == Edge::kJagged;
    // Has to be worked out before the setters below overwrite the old flags, or it would compare
    // the new values with themselves.
    const bool displayChanged = info.displayFullBoundary() != fullBoundary ||
                                info.displayConnectLine() != connectLine || info.jagged() != jagged;
    // Stored whatever the comparison gave, so a false result says only that the three flags stayed
    // the same, not that the edge type did.
    info.setDetailViewModelEdgeType(type);
    info.setDisplayFullBoundary(fullBoundary);
    info.setDisplayConnectLine(connectLine);
    info.setJagged(jagged);
    return displayChanged;
}

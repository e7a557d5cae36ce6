// Which ribbon controls the view allows, and the transfer of chosen
// properties from one view description to another.

#include "editor/KoCvViewEditorImpl.h"

#include "velmirobj/KoDbViewRepInfo.h"

namespace {

using Prop = KoDbViewProp;

// The controls the ribbon keeps while the user selects bodies.
constexpr int kSelectBodies = 16;
constexpr int kBodySelectionDone = 26;

} // namespace

// The answer is worked out afresh from the view, its source query and the mode at each call;
// nothing is cached, so a changed property shows only when the ribbon asks again.
bool KoCvViewEditorImpl::isControlEnabled(ControlType control) const {
    const bool base = isBaseView();
    const int number = static_cast<int>(control);
    // Body selection overrides the whole table below: control 0, otherwise enabled, is off here,
    // while 26 is on for a base view only during selection and falls to the default at other
    // times.
    if (mSelectingBodies)
        return number == kSelectBodies || (number == kBodySelectionDone && base);
    // The interface's mode is not const; asking it changes nothing.
    const Mode currentMode = const_cast<KoCvViewEditorImpl*>(this)->mode();
    switch (number) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 15:
    case 16:
    case 18:
        return true;
    case 4:
    case 23:
        return isContainSectionViewInParentViewReps();
    case 5:
        return isAssembly();
    case 6:
        // The kind test, which relies on the source query, stands before the direct read of
        // mQuery, which has no null test of its own. Keep this order.
        return base && isAssembly() && !mQuery->posVars().isEmpty();
    case 7:
        return base && isAssembly();
    case 8:
        return base && isWeldment();
    case 9:
        return base && hasMembers() && (isAssembly() || isPart());
    case 10:
        return currentMode == kCreating && base && isSheetMetal();
    case 11:
        return currentMode == kCreating && base && isPresentation();
    case 12:
        return base;
    case 14:
        return currentMode == kEditing;
    case 17:
        // A part file qualifies only with several bodies, whereas an assembly or presentation file
        // qualifies as it is. A part with a single body answers false.
        switch (sourceType()) {
        case KoDbViewRep::kFile:
            return (isPart() && isMultiBody()) || isAssembly() || isPresentation();
        case KoDbViewRep::kMerrow:
        case KoDbViewRep::kModelSpace:
            return true;
        default:
            return false;
        }
    case 19:
        // Depends on a bit of another setting, so switching tangent edges in the visibility also
        // switches this control.
        return (visibility() & kTangentEdges) != 0;
    case 20:
        return isSheetMetal() && mViewInfo && sheetMetal(*mViewInfo) == Prop::kFlatPattern;
    case 21:
        return sourceType() != KoDbViewRep::kModelSpace;
    case 22:
        return isPresentation();
    // A base view passes at once. Another view is refused only when isAlignedToBase() answers true
    // and also reports aligned as true; when it answers false the control stays enabled.
    case 24: {
        if (isDetailView())
            return false;
        bool aligned = true;
        return base || !(isAlignedToBase(aligned) && aligned);
    }
    case 25:
        return base && sourceType() != KoDbViewRep::kMerrow;
    case 27:
    case 28:
        return isSectionView();
    case 29:
    // A distance can be given only for the distance depth type: with kDepthFull these two are off
    // while 27 and 28 stay on for the same section view.
    case 30:
        return isSectionView() && mViewInfo &&
               mViewInfo->sectionDepthType() == Prop::kDepthDistance;
    case 31:
    case 32:
    case 33:
        return isSectionView() || isDetailView();
    case 34:
        return isSectionView() || isHatchEnable();
    case 35:
    case 36:
        return isDetailView();
    default: // 13, 26 and numbers outside the ribbon's
        return false;
    }
}

// Each group is copied only if its bit is set: a mask of 0x5 copies the style (0x1) and the scale
// (0x4). The bits the setters answer are dropped, so nothing is marked dirty or notified here.
// Bits without a branch below, such as kDirtyDepth, copy nothing.
void KoCvViewEditorImpl::applySettings(KoDbViewRepInfo& destination, const KoDbViewRepInfo& source,
                                       std::uint64_t mask, const KoString&) {
    if (mask & kDirtyViewStyle)
        setViewStyleType(destination, viewStyleType(source, false));
    if (mask & kDirtyVisibility)
        setVisibility(destination, visibility(source));
    // Asked without the parent, an inherited scale reads as -1, and setScale() takes a negative
    // value as inheritance. The destination thus follows its own parent instead of receiving the
    // source parent's number.
    if (mask & kDirtyScale)
        setScale(destination, source.scaleId(), scale(source, false));
    // One setter serves all three properties, so any one of the bits copies all three: 0x8 alone
    // also brings the reference data state and treatment.
    if (mask & (kDirtyJustification | kDirtyRefDataState | kDirtyRefTreatment))
        setViewOptions(destination, source.viewJustification(), source.refDataState(),
                       source.refAndNonRefTreatment());
    if (mask & kDirtyDesignView)
        setDesignView(destination, KoString(source.designView()));
    if (mask & kDirtyPositional)
        setPositionalName(destination, KoString(source.positionalName()));
    if (mask & kDirtyLOD)
        setLOD(destination, KoString(source.LOD()));
    if (mask & kDirtyWeldment) {
        unsigned instanceId = 0;
        const Prop::WeldmentType type = weldment(source, instanceId);
        setWeldment(destination, type, instanceId, KoString(source.weldInstanceName()));
    }
    if (mask & kDirtyMember)
        setMemberName(destination, KoString(source.memberName()));
    if (mask & kDirtySheetMetal)
        setSheetMetal(destination, sheetMetal(source));
    if (mask & kDirtyPresentation)
        setPresentation(destination, KoString(source.presentationView()));
    if (mask & kDirtyOrientation)
        setOrientation(destination, source.viewOrientType());
    // The direction runs from the eye to the target: eye (0,0,10) and target (0,0,0) give
    // (0,0,-10). With both orientation bits set, this one is applied last.
    if (mask & kDirtyCustomOrientation)
        setCustomOrientation(destination, source.target() - source.eye(), source.upVector());
    if (mask & kDirtyModelSpaceSelection) {
        bool partial = false;
        KoDbObjectIdArray bodyIds;
        source.getPartialMSView(partial, bodyIds);
        setModelSpaceSelection(destination, partial, bodyIds);
    }
}

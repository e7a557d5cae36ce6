// What the base view command answers as its document's view editor; the
// projected and symbol commands share it.

#include "commands/KoCvViewBaseCmd.h"

#include "editor/KoCvDocLock.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "kodb/KoDbDatabase.h"
#include "kopal/KoPal.h"
#include "kout/Format.h"
#include "kout/KoUtPrint.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvErrorList.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

constexpr unsigned kBaseViewMade = 223;
constexpr unsigned kViewsMade = 229;
constexpr unsigned kNoConnection = 494;
constexpr int kCreateControl = 15;
// What changes the view's size on paper: its representation, orientation
// and source.
constexpr KoCvViewEditorImpl::Bits kRescalingBits =
    KoCvViewEditorImpl::kDirtyDesignView | KoCvViewEditorImpl::kDirtyPositional |
    KoCvViewEditorImpl::kDirtyLOD | KoCvViewEditorImpl::kDirtyWeldment |
    KoCvViewEditorImpl::kDirtyMember | KoCvViewEditorImpl::kDirtySheetMetal |
    KoCvViewEditorImpl::kDirtyPresentation | KoCvViewEditorImpl::kDirtyOrientation |
    KoCvViewEditorImpl::kDirtySource | KoCvViewEditorImpl::kDirtyCutBodyExclusion;
// Ties the set to its number: ten bits, 6 to 13 and 34 and 35. Moving one of the flags, or adding
// a new one to the set, stops the build until the number is changed on purpose.
static_assert(kRescalingBits == 0xC00003FC0ull);

} // namespace

// The holder is set before it is initialized and stays set after a failure. The connection message
// needs both command echo and the matching error record; other failures return false without a
// word from here. A missing database is no failure, it only skips the standard settings.
bool KoCvViewBaseCmd::onInitialize() {
    setViewRep(std::make_unique<KoCvViewRep>(KoCvViewRep::kBase));
    if (viewRep()->initialize() != Vorn::eOk) {
        if (getCmdEcho() && KoCv::errorStack().contains(KoCv::eBriskenOrServerNotAvailable))
            KoCvMessage::print(kNoConnection);
        return false;
    }
    if (workingDatabase() != nullptr)
        initStandardSettings();
    return true;
}

void KoCvViewBaseCmd::documentActivated() {
    // Without a drag in progress there is nothing to read again.
    if (placeJig() && placeJig()->phase() != KoCvViewPlaceJig::kNoDrag)
        koedUpdateDataItems(true);
}

bool KoCvViewBaseCmd::isControlEnabled(ControlType control) const {
    if (control != kCreateControl)
        return KoCvViewCommonCmd::isControlEnabled(control);
    const KoCvViewPlaceJig* jig = placeJig();
    if (jig == nullptr || isSelectingBodies())
        return false;
    // In a base mode a fixed parent position is enough. In projected mode the parent has its
    // position from the start, so at least one placed view is asked for: a parent position with no
    // placed views gives false there and true in the other modes.
    const bool placed = jig->parentPosition() != nullptr || !jig->placedViews().empty();
    return placed && (jig->mode() != KoCvViewPlaceJig::kProjected || !jig->placedViews().empty());
}

KoCvSessionDocIntVar* KoCvViewBaseCmd::getViewSystemVar() {
    KoCvDocInfo* docInfo = document() ? KoCvDocInfo::getDocInfo(document()) : nullptr;
    return docInfo ? docInfo->viewCreationVar() : nullptr;
}

// Reads the placements that execute() put into the request context, so it is 0 when none were
// handed over or when the context is of another type.
std::size_t KoCvViewBaseCmd::placedProjectedViewCount() const {
    const auto* context = viewRep() ? dynamic_cast<const KoCvBaseProjectedViewRequestContext*>(
                                          viewRep()->viewRequestContext())
                                    : nullptr;
    return context ? static_cast<std::size_t>(context->projectedViewPlacements().length()) : 0;
}

void KoCvViewBaseCmd::showProcessRequestMsg() {
    if (!getCmdEcho())
        return;
    const std::size_t count = placedProjectedViewCount();
    if (count == 0) {
        KoCvMessage::print(kBaseViewMade);
        return;
    }
    // The count is the string's one decimal conversion; a string without it
    // is shown as it stands.
    const KoString format = KoCorvaneUtil::loadResourceString(kViewsMade);
    // The resource string is used as a format with one int argument. A string with a second
    // conversion, or one such as %s, would make the print read an argument that was not passed.
    if (kout::conversions(format.str()) == std::vector<std::wstring>{L"%d"})
        koutPrintf(format.kwsz(), static_cast<int>(count));
    else
        KoCvMessage::print(kViewsMade);
}

bool KoCvViewBaseCmd::isViewSelected(const KoGePoint3d& screenPoint) {
    const KoCvViewPlaceJig* jig = placeJig();
    // The preview is tested last but must exist, since it is what the pointer is compared with.
    if (jig == nullptr || !isViewOptionsPromptActive() || jig->currentPreview() == nullptr)
        return false;
    return isTransientSelected(screenPoint, jig->currentPreview());
}

// The order is scale and source first, then the ribbon and the previews, so that the previews are
// redrawn with the new values. Ending the prompt comes last.
void KoCvViewBaseCmd::notifyPropertyChanged(Bits bits) {
    // Automatic scaling raises the scale bit as well. Without the second test its own change would
    // count as the user's and turn automatic scaling off; nothing in this method sets the flag
    // back.
    if ((bits & kDirtyScale) && !isSettingAutoScale())
        mUserScale = true;
    KoDbViewRepInfo* info = activeViewRepInfo();
    // In a Merrow document only a change of source is handled here, and the rescaling branch below
    // is not reached.
    if (koIsMerrowDoc()) {
        if ((bits & kDirtySource) && info != nullptr) {
            KoDbViewRepModelSpaceViewMgr* manager =
                KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(workingDatabase(), true,
                                                                            KoString());
            // The source is added first because activation takes what the add returns. The camera
            // is set up after that, and also when there is no manager.
            if (manager != nullptr)
                manager->setActiveMerrowSource(manager->addMemMerrowSource(info->sourceKey()));
            initMerrowCamera();
            setCameraNeedsUpdate(true);
        }
    } else if (mode() == kCreating && info != nullptr &&
               KoDbViewRepUtil::isBaseViewType(info->viewType()) && (bits & kRescalingBits)) {
        // Still called after the user chose a scale, but then with false. A change of
        // representation on a base view being created with no scale chosen passes true, as
        // execute() does.
        autoScaleToLayout(!mUserScale);
    }
    if (bits & kDirtyMember) {
        // Set before the update, so that the request already stands when the data items are read.
        setRepopulateRibbonRequest(true);
        koedUpdateDataItems(true);
    }
    if (KoCvViewPlaceJig* jig = placeJig()) {
        {
            // The previews are refreshed only while the document lock is held, and the braces
            // release it before the ribbon is updated. If the lock is not granted, the refresh is
            // skipped and the rest goes on.
            const KoCvDocLock lock(document());
            if (lock.isLocked()) {
                jig->refreshPreviews();
                flushGraphics();
            }
        }
        if (jig->phase() != KoCvViewPlaceJig::kNoDrag)
            koedUpdateDataItems(true);
    }
    if (ribbonDirtiesActiveCL(bits)) {
        // The flags are set before the accept string is sent, so they already stand when the
        // waiting prompt ends. Without a document manager they are set but no string goes out.
        setStateFlag(kAccepted | kActiveCLDirtiedFromRibbon);
        if (KoApDocManager* documents = koDocManagerPtr())
            documents->sendStringToExecute(document(), mskAcceptCR, false, true, false);
    }
}

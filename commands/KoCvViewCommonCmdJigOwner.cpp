/*
 * Answers the place jig's calls by passing them to the command held in mCommand. The adapter keeps
 * no state of its own, so flags, extents and camera are whatever the command holds at the moment
 * of the call. Where the two sides differ in shape it bridges the gap: the view info is reached
 * through the representation and its request context, and one call with a switch becomes a set or
 * a clear. Masks cross unchanged, which is why the asserts come first.
 */
#include "commands/KoCvViewCommonCmdJigOwner.h"

#include "commands/KoCvViewCommonCmd.h"
#include "requests/KoCvViewRep.h"
#include "requests/KoCvViewRequestContext.h"

#include <string_view>

// The jig speaks the command's own state bits and accept keyword.
static_assert(std::uint32_t(IKoCvViewPlaceJigOwner::kAccepted) ==
              std::uint32_t(KoCvViewCommonCmd::kAccepted));
// stateFlags and setStateFlags pass masks through untranslated, so a bit that differed between the
// two enums would make the jig read or change the wrong state. The build stops instead.
static_assert(std::uint32_t(IKoCvViewPlaceJigOwner::kUpdating) ==
              std::uint32_t(KoCvViewCommonCmd::kUpdating));
static_assert(std::uint32_t(IKoCvViewPlaceJigOwner::kGettingInput) ==
              std::uint32_t(KoCvViewCommonCmd::kGettingInput));
// wstring_view compares characters and not pointers, so the two keywords may be separate literals
// but must agree in length and case.
static_assert(std::wstring_view(IKoCvViewPlaceJigOwner::kAcceptKeyword) ==
              KoCvViewCommonCmd::mskAcceptKw);

KoCvViewEditorImpl* KoCvViewCommonCmdJigOwner::viewEditor() {
    // The command is itself the editor, so this pointer is valid just as long as the command is.
    return &mCommand;
}

KoDbViewRepInfo* KoCvViewCommonCmdJigOwner::viewRepInfo() {
    KoCvViewRep* viewRep = mCommand.viewRep();
    // Either link may be missing; the caller then gets null and has to check for it.
    KoCvViewRequestContext* context = viewRep ? viewRep->viewRequestContext() : nullptr;
    return context ? context->viewRepInfo() : nullptr;
}

const KoDbViewRepInfo* KoCvViewCommonCmdJigOwner::baseViewInfo() {
    return mCommand.baseViewRepInfo();
}

KoDbViewRepInfo* KoCvViewCommonCmdJigOwner::parentViewRepInfo() {
    return mCommand.parentViewRepInfo();
}

int KoCvViewCommonCmdJigOwner::previewDisplayType() {
    return mCommand.standardInfo().previewDisplay;
}

void KoCvViewCommonCmdJigOwner::flushGraphics() {
    // Called through the class because the function is static and needs no particular command.
    KoCvViewCommonCmd::flushGraphics();
}

std::uint32_t KoCvViewCommonCmdJigOwner::stateFlags() {
    return mCommand.stateFlags();
}

void KoCvViewCommonCmdJigOwner::setStateFlags(std::uint32_t mask, bool on) {
    if (on)
        mCommand.setStateFlag(mask);
    else
        mCommand.clearStateFlag(mask);
}

IKoCvViewPlaceJigOwner::MessageFilter KoCvViewCommonCmdJigOwner::ribbonFocusHandler() {
    return &KoCvViewCommonCmd::ribbonFocusHandler;
}

void KoCvViewCommonCmdJigOwner::restoreViewEditorSysVar() {
    mCommand.restoreViewEditorSysVar();
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onSelectionCmd(bool creating) {
    return mCommand.onSelectionCmd(creating);
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onRepresentationCmd() {
    return mCommand.onRepresentationCmd();
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onOrientationCmd() {
    return mCommand.onOrientationCmd();
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onHiddenLinesCmd() {
    return mCommand.onHiddenLinesCmd();
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onScaleCmd() {
    return mCommand.onScaleCmd();
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onVisibilityCmd() {
    return mCommand.onVisibilityCmd();
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onViewOptionsCmd(bool creating, bool withMouse) {
    return mCommand.onViewOptionsCmd(creating, withMouse);
}

Vorn::PromptStatus KoCvViewCommonCmdJigOwner::onAcceptCmd(bool& keepPrompting) {
    return mCommand.onAcceptCmd(keepPrompting);
}

bool KoCvViewCommonCmdJigOwner::initSolidExtents(bool partial, const KoDbObjectIdArray& bodyIds) {
    return mCommand.initSolidExtents(partial, bodyIds);
}

bool KoCvViewCommonCmdJigOwner::initMerrowSolidExtents() {
    return mCommand.initMerrowSolidExtents();
}

void KoCvViewCommonCmdJigOwner::cutBodyPrepared(KoDbObjectId& viewRepId) {
    // The id is passed by non-const reference, so the command may replace it.
    mCommand.cutBodyPrepared(viewRepId);
}

void KoCvViewCommonCmdJigOwner::syncMerrowCamera() {
    mCommand.syncMerrowCamera();
}

const KoDbExtents& KoCvViewCommonCmdJigOwner::solidExtents() {
    return mCommand.solidExtents();
}

const KoDbViewRepCamera& KoCvViewCommonCmdJigOwner::msCurrentCamera() {
    return mCommand.msCurrentCamera();
}

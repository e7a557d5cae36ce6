// The command's life, its state and the ribbon's buttons.

#include "commands/KoCvViewCommonCmd.h"

#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoApDocGraphics.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "requests/KoCvViewRep.h"
#include "requests/KoCvViewRequestContext.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvSessionDocIntVar.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "win/WinMessage.h"

// Manages what a view command owns and shares while it runs, and turns ribbon buttons into input
// for the waiting prompt. A button sets state bits where needed and then types a keyword on the
// document's command line, so the prompt loop and the ribbon meet in the state word. The document
// information and the two static pointers refer to the command without owning it, so the
// destructor takes it out of them. Many of the virtual methods are neutral defaults for derived
// commands.
KoCvViewCommonCmd* KoCvViewCommonCmd::mpTimerCmd = nullptr;
KoCvViewCommonCmd* KoCvViewCommonCmd::mpSSGetCbkCmd = nullptr;

KoCvViewCommonCmd::KoCvViewCommonCmd() {
    mSolidExtents.reset();
    mAllSolidsExtents.reset();
}

// The view rep, the place jig and the variable restorer are left out on purpose and start empty.
// The jig owner is not copied either: its own initializer binds it to the new command, so a jig
// made later asks the copy and not the source.
KoCvViewCommonCmd::KoCvViewCommonCmd(const KoCvViewCommonCmd& other)
    : KoCvViewEditorImpl(other),
      mParentViewRepInfo(other.mParentViewRepInfo
                             ? std::make_unique<KoDbViewRepInfo>(*other.mParentViewRepInfo)
                             : nullptr),
      mState(other.mState), mRibbonAcceptMask(other.mRibbonAcceptMask),
      mSectionType4Ribbon(other.mSectionType4Ribbon),
      mBoundaryType4Ribbon(other.mBoundaryType4Ribbon), mSolidExtents(other.mSolidExtents),
      mAllSolidsExtents(other.mAllSolidsExtents), mMsCurrentCamera(other.mMsCurrentCamera),
      mStandardInfo(other.mStandardInfo) {}

KoCvViewCommonCmd& KoCvViewCommonCmd::operator=(const KoCvViewCommonCmd& other) {
    // Without this test, assigning a command to itself would destroy its own view rep and place
    // jig below.
    if (this == &other)
        return *this;
    KoCvViewEditorImpl::operator=(other);
    mViewRep.reset();
    mParentViewRepInfo = other.mParentViewRepInfo
                             ? std::make_unique<KoDbViewRepInfo>(*other.mParentViewRepInfo)
                             : nullptr;
    mPlaceJig.reset();
    mState = other.mState;
    mRibbonAcceptMask = other.mRibbonAcceptMask;
    mSectionType4Ribbon = other.mSectionType4Ribbon;
    mBoundaryType4Ribbon = other.mBoundaryType4Ribbon;
    mSolidExtents = other.mSolidExtents;
    mAllSolidsExtents = other.mAllSolidsExtents;
    mMsCurrentCamera = other.mMsCurrentCamera;
    mStandardInfo = other.mStandardInfo;
    return *this;
}

// The jig goes first, while the command it asks is still whole. The document is told before the
// view rep is freed, so it no longer leads to this editor during the rest of the teardown.
KoCvViewCommonCmd::~KoCvViewCommonCmd() {
    mPlaceJig.reset();
    if (KoApDocument* doc = document()) {
        KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(doc);
        // Another command may have become the document's editor meanwhile; only this command's own
        // entry is cleared.
        if (docInfo != nullptr && docInfo->viewEditor() == this)
            docInfo->setViewEditor(nullptr);
    }
    mViewRep.reset();
    mParentViewRepInfo.reset();
    if (mpTimerCmd == this)
        mpTimerCmd = nullptr;
    if (mpSSGetCbkCmd == this)
        mpSSGetCbkCmd = nullptr;
    restoreViewEditorSysVar();
}

void KoCvViewCommonCmd::initViewEditorSysVar(KoCvSessionDocIntVar* variable) {
    if (!mViewRep || variable == nullptr)
        return;
    // The old value must be read before setValue overwrites it. If the variable holds 0 and the
    // source type is 1, the restorer keeps 0, the variable shows 1, and the restore brings back 0.
    mViewEditorVarRestorer.arm(variable, document(), variable->value());
    variable->setValue(static_cast<std::int16_t>(sourceType()), document());
}

namespace {
KoDbViewRepInfo* holderInfo(const KoCvViewRep* viewRep) {
    KoCvViewRequestContext* context = viewRep ? viewRep->viewRequestContext() : nullptr;
    return context ? context->viewRepInfo() : nullptr;
}
} // namespace

void KoCvViewCommonCmd::setViewRep(std::unique_ptr<KoCvViewRep> viewRep) {
    // The description being edited lives in the holder: the editor must never
    // keep pointing into a holder that is gone.
    KoDbViewRepInfo* oldInfo = holderInfo(mViewRep.get());
    // The move frees the old holder, which is why its description was looked up beforehand. From
    // here on oldInfo is only compared as an address and never read. With a null new holder the
    // active description becomes null.
    mViewRep = std::move(viewRep);
    if (oldInfo && activeViewRepInfo() == oldInfo)
        setActiveViewRepInfo(holderInfo(mViewRep.get()));
}

void KoCvViewCommonCmd::setPlaceJig(std::unique_ptr<KoCvViewPlaceJig> placeJig) {
    mPlaceJig = std::move(placeJig);
}

// The command keeps ownership, so the returned pointer is valid only until the next jig is set or
// the command ends.
KoCvViewPlaceJig* KoCvViewCommonCmd::createPlaceJig(unsigned mode) {
    setPlaceJig(std::make_unique<KoCvViewPlaceJig>(&mJigOwner, mode));
    return mPlaceJig.get();
}

void KoCvViewCommonCmd::setIsAccepted(bool accepted) {
    if (accepted)
        setStateFlag(kAccepted);
    else
        clearStateFlag(kAccepted);
}

// Without a document manager the text is dropped silently. The closing line feed in the callers'
// texts acts as Enter.
void KoCvViewCommonCmd::sendToCommandLine(const wchar_t* text) {
    if (KoApDocManager* documents = koDocManagerPtr())
        documents->sendStringToExecute(document(), text, false, true, false);
}

// The bit is set before the keyword is sent, so the command already counts as accepted when the
// prompt reads it.
void KoCvViewCommonCmd::close() {
    setStateFlag(kAccepted);
    sendToCommandLine(mskAcceptCR);
}

// Sets its bit first, so the code that sees the cancelled prompt can tell the ribbon's Cancel from
// other endings.
void KoCvViewCommonCmd::discard() {
    setStateFlag(kDiscarded);
    koedSendMenuStringToExecute(L"^C^C", false);
}

// Sent only while the options prompt waits, since at another moment the keyword would reach
// whatever prompt is then active.
void KoCvViewCommonCmd::move() {
    if (isViewOptionsPromptActive())
        sendToCommandLine(L"_Move\n");
}

void KoCvViewCommonCmd::select() {
    sendToCommandLine(L"_Select\n");
}

void KoCvViewCommonCmd::selectDepth() {
    sendToCommandLine(L"_Depth\n");
}

void KoCvViewCommonCmd::returnToLayout() {
    sendToCommandLine(L"_Layout\n");
}

bool KoCvViewCommonCmd::isControlEnabled(ControlType control) const {
    if (control == 13 || control == 30)
        return mPlaceJig && isViewOptionsPromptActive();
    return KoCvViewEditorImpl::isControlEnabled(control);
}

bool KoCvViewCommonCmd::mouseHandler(MSG*) {
    return false;
}

void KoCvViewCommonCmd::viewChanged() {}

void KoCvViewCommonCmd::cutBodyPrepared(KoDbObjectId&) {}

// Leaves the accepted bit alone; KoCvViewBaseCmd overrides this to clear it after a ribbon change.
Vorn::PromptStatus KoCvViewCommonCmd::onAcceptCmd(bool& keepPrompting) {
    keepPrompting = false;
    return Vorn::eNormal;
}

bool KoCvViewCommonCmd::isViewSelected(const KoGePoint3d&) {
    return false;
}

bool KoCvViewCommonCmd::isTransientSelected(const KoGePoint3d&, const KoGiDrawable*) {
    return false;
}

void KoCvViewCommonCmd::moveView(const KoGeVector3d&) {}

void KoCvViewCommonCmd::flushGraphics() {
    KoApDocManager* documents = koDocManagerPtr();
    // A static method has no command to ask for its document, so the current one is used, and
    // nothing happens when it yields no graphics.
    KoApDocGraphics* graphics = koapDocGraphics(documents ? documents->curDocument() : nullptr);
    if (graphics == nullptr)
        return;
    graphics->queueGraphics();
    graphics->enableGraphicsFlush(true);
    graphics->flushGraphics();
    // A corner of the window repainted makes the window repaint at once.
    if (HWND window = graphics->window()) {
        const RECT corner{0, 0, 10, 10};
        InvalidateRect(window, &corner, TRUE);
    }
}

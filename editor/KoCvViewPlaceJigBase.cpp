// Base placement: the base view follows the pointer, then its options prompt;
// and what every placement shares: the jig's entities, how a transient is
// prepared, and the parent taken from its viewport.

#include "editor/KoCvViewPlaceJig.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvViewEditorImpl.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdPrompts.h"
#include "kocore/KoEdWinMsgFilter.h"
#include "kocore/KoGiTransientManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayerTableRecord.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPoint.h"
#include "kodb/KoDbViewport.h"
#include "kout/KoString.h"
#include "shell/KoCvErrorList.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

constexpr int kSubDrawingMode = 128;
constexpr std::uint32_t kCommandAccepted = IKoCvViewPlaceJigOwner::kAccepted;
constexpr std::uint32_t kCommandGettingInput = IKoCvViewPlaceJigOwner::kGettingInput;

// Compares without regard to case, so an answer of base, Base or BASE matches the same keyword.
bool equalNoCase(const std::wstring& a, const wchar_t* b) {
    return KoString(a).equalsNoCase(KoString(b));
}

// An empty answer (eNone) counts as normal, so a prompt ended without a choice leaves the
// placement running; any other status is treated as a cancel by the callers.
bool answeredNormally(int status) {
    return status == Vorn::eNormal || status == Vorn::eNone;
}

// While the type prompt waits: keys go to the command line, and the command
// knows it is getting input. Both are put back afterwards.
class TypePromptScope {
public:
    // The getting-input flag is read in the initialiser list, before the body sets it, so a flag
    // that was already set stays set when the scope ends.
    explicit TypePromptScope(IKoCvViewPlaceJigOwner& owner)
        : mOwner(owner), mFilter(owner.ribbonFocusHandler()),
          mWasGettingInput((owner.stateFlags() & kCommandGettingInput) != 0) {
        // The result is kept because the destructor may only remove a filter that was really
        // registered; there may be none to register.
        mInstalled = mFilter != nullptr && koedRegisterFilterWinMsg(mFilter);
        mOwner.setStateFlags(kCommandGettingInput, true);
    }
    ~TypePromptScope() {
        if (mInstalled)
            koedRemoveFilterWinMsg(mFilter);
        mOwner.setStateFlags(kCommandGettingInput, mWasGettingInput);
    }
    // A copy would remove the filter and put the flag back a second time.
    TypePromptScope(const TypePromptScope&) = delete;
    TypePromptScope& operator=(const TypePromptScope&) = delete;

private:
    IKoCvViewPlaceJigOwner& mOwner;
    IKoCvViewPlaceJigOwner::MessageFilter mFilter;
    bool mWasGettingInput;
    bool mInstalled = false;
};

} // namespace

// Creates only what is missing, so it can be called before every run. The host jig is handed an
// invisible point as its entity, while what the user sees is the current preview, drawn as a
// transient.
void KoCvViewPlaceJig::ensureEntities() {
    if (!mCurrentPreview) {
        mCurrentPreview = std::make_unique<KoCvViewPreview>();
        prepareTransient(mCurrentPreview.get());
    }
    if (!mJigEntity) {
        mJigEntity = std::make_unique<KoDbPoint>();
        mJigEntity->setDatabaseDefaults(document() ? document()->database() : nullptr);
        mJigEntity->setVisibility(KoDbEntity::kInvisible);
    }
}

KoDbEntity* KoCvViewPlaceJig::entity() const {
    return mJigEntity.get();
}

// The order matters: the database defaults come first, because the colour and layer examined
// afterwards are those the entity has once they are applied. A null entity is ignored, and without
// a document the defaults are requested for a null database.
void KoCvViewPlaceJig::prepareTransient(KoDbEntity* entity) {
    if (entity == nullptr)
        return;
    entity->setDatabaseDefaults(document() ? document()->database() : nullptr);
    entity->setTransparency(255);
    const KoCmEntityColor& color = entity->entityColor();
    // By-layer comes in two forms, the by-layer method itself or an ACI colour with index 256. An
    // entity with a colour of its own keeps it, whatever state its layer is in.
    const bool byLayer =
        color.colorMethod() == KoCmEntityColor::kByLayer ||
        (color.colorMethod() == KoCmEntityColor::kByACI && color.colorIndex() == 256);
    if (!byLayer)
        return;
    // A layer that is not drawn would hide the preview: take its colour.
    KoDbObjectPointer<KoDbLayerTableRecord> layer(entity->layerId(), KoDbOpenMode::kForRead);
    // If the layer does not open, the colour simply stays by-layer.
    if (layer.openStatus() == Vorn::eOk && (layer->isOff() || layer->isFrozen()))
        entity->setEntityColor(layer->color());
}

// The owner's answer wins over the view info, which is asked only when there is no owner; with
// neither the type is 0.
int KoCvViewPlaceJig::commandSourceType() const {
    if (owner() != nullptr)
        return owner()->sourceType();
    return mViewInfo ? mViewInfo->sourceType() : 0;
}

// Returns the message number of the keyword list. The order of keywords in that message must match
// the switch in placeBaseStep, which acts on the position of the chosen keyword.
unsigned KoCvViewPlaceJig::baseKeywordList() const {
    switch (commandSourceType()) {
    case KoDbViewRep::kModelSpace:
        return 318;
    case KoDbViewRep::kMerrow:
        return 0;
    default:
        return 167;
    }
}

// Only a Merrow source has a service to inform, and nothing happens when no service host is
// available.
void KoCvViewPlaceJig::notifyViewPlaced() const {
    if (mViewInfo == nullptr || mViewInfo->sourceType() != KoDbViewRep::kMerrow)
        return;
    if (IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost())
        host->onViewPlaced();
}

// Repeats placement steps until one cancels or sets kFinished. Steps that return any other status,
// such as a handled keyword, just lead to another pass. Without view info it gives up before any
// entity is made, so there is nothing to clean up.
KoEdJig::DragStatus KoCvViewPlaceJig::runBase() {
    if (mViewInfo == nullptr)
        return kCancel;
    ensureEntities();
    if (owner() != nullptr)
        KoCvMessage::echo(174, {KoCvMessage::text(mMode == kBase ? 177 : 178), owner()->viewStyle(),
                                owner()->scaleString()});
    DragStatus status = kNormal;
    for (;;) {
        // The choice is made afresh on each pass because promptType can change the mode in
        // between. In kBaseProjected the first passes still place the base view; once the parent
        // exists, the projected steps take over.
        const int step =
            mMode == kBaseProjected && mParent ? placeProjectedStep() : placeBaseStep();
        // Cancel is tested before kFinished, so a step that set kFinished but then returned
        // kCancel still ends the run as cancelled.
        if (step == kCancel) {
            status = kCancel;
            break;
        }
        if (mState & kFinished)
            break;
    }
    cleanup();
    return status;
}

// One pass of the base prompt: build the preview, drag it, then either place the view or run the
// chosen keyword. A placed view goes straight on to its options prompt; after a keyword no parent
// exists yet, so the caller comes back here and drags again.
KoEdJig::DragStatus KoCvViewPlaceJig::placeBaseStep() {
    // Built again on every pass, so a change made through a keyword, such as another scale or
    // orientation, shows in the next drag.
    buildPreview(mCurrentPreview.get(), mZone, mPreviewType, false);
    mBuiltZone = mZone;

    const int sourceType = commandSourceType();
    const unsigned prompt = sourceType == KoDbViewRep::kModelSpace ? 209
                            : sourceType == KoDbViewRep::kMerrow   ? 523
                                                                   : 166;
    const unsigned keywords = baseKeywordList();
    setDispPrompt(KoCvMessage::text(prompt).str().c_str());
    setKeywordList(keywords ? KoCvMessage::text(keywords).str().c_str() : L"");
    // Lets the drag end on Enter with kNull, which is handled below as a request for the type
    // prompt.
    setUserInputControls(userInputControls() | kNullResponseAccepted);

    int status = dragPhase(kBaseDrag);
    int keyword = 0;
    if (status == kNull) {
        // A Merrow source has no type prompt: Enter asks for the point again.
        if (sourceType != KoDbViewRep::kMerrow)
            keyword = 1;
    } else if (status == kNormal) {
        placeBaseView();
        notifyViewPlaced();
    } else if (status >= 1 && status <= 7) {
        keyword = status;
    }
    // The value is the keyword's position in the list, from 1 to 7. For example, 6 runs the scale
    // command and 7 falls to the default branch, visibility; 1 is also what Enter gives for
    // sources other than Merrow.
    if (keyword != 0) {
        int answer = Vorn::eNormal;
        switch (keyword) {
        case 1:
            answer = promptType();
            break;
        case 2:
            answer = mJigOwner->onSelectionCmd(true);
            break;
        case 3:
            answer = mJigOwner->onRepresentationCmd();
            break;
        case 4:
            answer = mJigOwner->onOrientationCmd();
            break;
        case 5:
            answer = mJigOwner->onHiddenLinesCmd();
            break;
        case 6:
            answer = mJigOwner->onScaleCmd();
            break;
        default:
            answer = mJigOwner->onVisibilityCmd();
            break;
        }
        if (!answeredNormally(answer))
            return kCancel;
        // The keyword number must not leave this method as a status, since the caller reads it as
        // a DragStatus.
        status = kNormal;
    }

    // Reached with a parent once the view has been placed.
    if (mParent) {
        status = runViewOptions();
        // Done before the status is looked at, so the system variable is restored after a
        // cancelled options prompt too.
        mJigOwner->restoreViewEditorSysVar();
        if (status != kNormal)
            return DragStatus(status);
        // An accept from the ribbon during the options prompt ends the base
        // view only: the projected views follow.
        if (mMode == kBaseProjected)
            mJigOwner->setStateFlags(kCommandAccepted, false);
        else
            mState |= kFinished;
    }

    // A source that could not be resolved or a member file that failed cancels the placement even
    // if the user's input was normal.
    const KoCv::ErrorList& errors = KoCv::errorStack();
    if (errors.contains(KoCv::eViewSourceUnresolved) || errors.contains(KoCv::eMemberFileFailed))
        return kCancel;
    return DragStatus(status);
}

// Returns eNormal when a type was chosen and mMode was changed, eNone when the answer was empty or
// was the accept keyword, which leave the mode alone, and eCancel for everything else, including
// errors and unknown words.
int KoCvViewPlaceJig::promptType() {
    koedInitGet(0, KoCvMessage::text(171).str().c_str());
    const KoString prompt = KoCvMessage::text(170, {KoCvMessage::text(mMode == kBase ? 172 : 173)});
    wchar_t answer[256] = {};
    int status;
    {
        // The inner block ends the scope before the answer is examined, so the key filter and the
        // input flag are already back on every return path.
        const TypePromptScope waiting(*mJigOwner);
        status = koedGetKword(prompt.str().c_str(), answer, std::size(answer));
    }
    if (status == Vorn::eCancel || status == Vorn::eNone)
        return status;
    if (status != Vorn::eNormal)
        return Vorn::eCancel;
    const std::wstring keyword(answer);
    if (equalNoCase(keyword, L"BASE")) {
        mMode = kBase;
        return Vorn::eNormal;
    }
    if (equalNoCase(keyword, L"Projected")) {
        mMode = kBaseProjected;
        return Vorn::eNormal;
    }
    if (equalNoCase(keyword, IKoCvViewPlaceJigOwner::kAcceptKeyword))
        return Vorn::eNone;
    return Vorn::eCancel;
}

// Turns the dragged preview into the parent view at the current point. The parent position has to
// be set first, as its own preview receives the contents of the current one. Needs mViewInfo,
// which runBase has checked.
void KoCvViewPlaceJig::placeBaseView() {
    setParentPosition(std::make_unique<ViewPositionInfo>(mCurrentPoint, 0));
    mViewInfo->setCenter(mCurrentPoint);
    KoCvViewPreview* preview = mParent->preview.get();
    preview->takeFrom(*mCurrentPreview);
    prepareTransient(preview);
    showPreview(preview, kKoGiDirectShortTerm);
    // Tells hideTransients, showTransients and runViewOptions that this preview is on screen and
    // may be erased or redrawn.
    mParent->shown = true;
}

namespace {

// While the options prompt after a placement runs, the placed view is drawn
// highlighted with a framed copy over it; both go back when it ends.
class OptionsHighlight {
public:
    // With a null target nothing is changed or drawn, and the destructor then has nothing to undo.
    OptionsHighlight(KoCvViewPreview* target, KoCvViewPreview& copy, const KoArray<int>& viewports)
        : mTarget(target), mCopy(copy), mViewports(viewports),
          mTransients(kogiGetTransientManager()) {
        if (mTarget == nullptr)
            return;
        // Remembered so that the destructor gives the frame back only to a target that had one;
        // meanwhile the frame is drawn by the copy.
        mHadFrame = (mTarget->displayFlags & KoCvViewPreview::kFrame) != 0;
        mTarget->displayFlags &= ~KoCvViewPreview::kFrame;
        mTarget->displayFlags |= KoCvViewPreview::kHighlight;
        redrawTarget();
        mCopy.displayFlags |= KoCvViewPreview::kFrame;
        // The copy takes the target's position, paper size and scale ratio so that its frame lies
        // exactly over the view.
        mCopy.placement = mTarget->placement;
        mCopy.paperWidth = mTarget->paperWidth;
        mCopy.paperHeight = mTarget->paperHeight;
        mCopy.storedScaleRatio = mTarget->storedScaleRatio;
        mCopyShown = mTransients != nullptr &&
                     mTransients->addTransient(&mCopy, kKoGiHighlight, kSubDrawingMode, mViewports);
    }
    ~OptionsHighlight() {
        if (mTarget != nullptr) {
            if (mHadFrame)
                mTarget->displayFlags |= KoCvViewPreview::kFrame;
            mTarget->displayFlags &= ~KoCvViewPreview::kHighlight;
            redrawTarget();
        }
        if (mCopyShown)
            mTransients->eraseTransient(&mCopy, mViewports);
    }
    // A copy would restore the target and erase the transient twice.
    OptionsHighlight(const OptionsHighlight&) = delete;
    OptionsHighlight& operator=(const OptionsHighlight&) = delete;

private:
    // Erasing and adding the transient again makes the changed display flags visible.
    void redrawTarget() {
        if (mTransients == nullptr)
            return;
        mTransients->eraseTransient(mTarget, mViewports);
        mTransients->addTransient(mTarget, kKoGiDirectShortTerm, kSubDrawingMode, mViewports);
    }

    KoCvViewPreview* mTarget;
    KoCvViewPreview& mCopy;
    const KoArray<int>& mViewports;
    KoGiTransientManager* mTransients;
    bool mHadFrame = false;
    bool mCopyShown = false;
};

} // namespace

// Runs the options prompt for the first placed view, or for the parent while none is placed. Any
// answer other than normal or empty becomes kCancel; without a parent nothing is asked and
// kNoChange is returned.
int KoCvViewPlaceJig::runViewOptions() {
    if (!mParent)
        return kNoChange;
    ViewPositionInfo& target = mPlaced.empty() ? *mParent : *mPlaced.front();
    int answer;
    {
        // Sets the state bit for the length of the block and clears it on leaving, however the
        // block is left.
        struct OptionsRunning {
            unsigned& state;
            explicit OptionsRunning(unsigned& s) : state(s) { state |= kOptionsRunning; }
            ~OptionsRunning() { state &= ~kOptionsRunning; }
        } running(mState);
        if (!mHighlightPreview) {
            mHighlightPreview = std::make_unique<KoCvViewPreview>();
            prepareTransient(mHighlightPreview.get());
        }
        // Only a preview on screen is erased and drawn again.
        const OptionsHighlight highlight(target.shown ? target.preview.get() : nullptr,
                                         *mHighlightPreview, viewportNumbers());
        answer = mJigOwner->onViewOptionsCmd(true, true);
    }
    // Freed only after the block above, whose end erases the copy from the screen; freeing it
    // sooner would leave the transient manager with a dangling pointer.
    mHighlightPreview.reset();
    return answeredNormally(answer) ? kNormal : kCancel;
}

// Returns false, with the parent untouched, when the viewport belongs to no view or cannot be
// opened. The inner block closes the viewport again as soon as its size has been read.
bool KoCvViewPlaceJig::initFromViewport(const KoDbObjectId& viewportId) {
    if (KoDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId).isNull())
        return false;
    KoDbExtents extents;
    {
        KoDbObjectPointer<KoDbViewport> viewport(viewportId, KoDbOpenMode::kForRead);
        if (viewport.openStatus() != Vorn::eOk)
            return false;
        const KoDbXYZ centre = viewport->centerPoint();
        const double halfWidth = viewport->width() / 2, halfHeight = viewport->height() / 2;
        // The paper rectangle around the centre, flattened to z = 0. A viewport centred at (100,
        // 50), 40 wide and 20 high, gives (80, 40) to (120, 60), and the centre computed from it
        // below is (100, 50, 0).
        extents.set({centre[0] - halfWidth, centre[1] - halfHeight, 0.0},
                    {centre[0] + halfWidth, centre[1] + halfHeight, 0.0});
    }
    const KoGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
    if (!mParent)
        mParent = std::make_unique<ViewPositionInfo>(centre, -1);
    mParent->extents = extents;
    // The preview is placed by its centre, so the translation uses the centre and not the lower
    // left corner.
    if (KoCvViewPreview* preview = mParent->preview.get()) {
        preview->placement = KoGeMatrix3d::translation(centre.asVector());
        preview->paperWidth = extents.maxPoint().x - extents.minPoint().x;
        preview->paperHeight = extents.maxPoint().y - extents.minPoint().y;
    }
    return true;
}

// Erases the drawings but leaves kPreviewShown and the parent's shown flag as they are, because
// showTransients reads them to know what to bring back. A second call in a row does nothing.
void KoCvViewPlaceJig::hideTransients() {
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (mTransientsHidden || transients == nullptr)
        return;
    if (mCurrentPreview && (mState & kPreviewShown))
        transients->eraseTransient(mCurrentPreview.get(), viewportNumbers());
    if (mHighlightPreview)
        transients->eraseTransient(mHighlightPreview.get(), viewportNumbers());
    if (mParent && mParent->shown)
        transients->eraseTransient(mParent->preview.get(), viewportNumbers());
    mTransientsHidden = true;
}

// Acts only after hideTransients has run, so nothing is added twice, and draws again only what was
// marked as shown. The hidden flag is cleared last, which allows the next hide.
void KoCvViewPlaceJig::showTransients() {
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (!mTransientsHidden || transients == nullptr)
        return;
    if (mCurrentPreview && (mState & kPreviewShown))
        showPreview(mCurrentPreview.get(), kKoGiDirectShortTerm);
    if (mHighlightPreview)
        showPreview(mHighlightPreview.get(), kKoGiDirectShortTerm);
    if (mParent && mParent->shown)
        showPreview(mParent->preview.get(), kKoGiDirectTopmost);
    mTransientsHidden = false;
}

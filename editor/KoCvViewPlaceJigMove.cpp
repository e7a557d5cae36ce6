// Moving a placed (or edited) view: the move loop of the options prompt,
// the command's mouse drag, and the key that toggles the alignment.

#include "editor/KoCvViewPlaceJig.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvDocLock.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvViewJigKeyHandler.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoSymbolLibrary.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <cwchar>

namespace {

constexpr unsigned kAlignKey = 16;
constexpr std::int32_t kMoveBadge = 20501;
constexpr std::uint32_t kAccepted = IKoCvViewPlaceJigOwner::kAccepted;
constexpr std::uint32_t kUpdating = IKoCvViewPlaceJigOwner::kUpdating;

// The last pointer position of a mouse drag: a repeat moves nothing.
KoGePoint3d gMouseDragPoint(1e300, 1e300, 0.0);

// The move badge beside the cursor for as long as the scope lives.
class MoveCursorBadge {
public:
    // The result of the add is kept in mAdded, so the destructor takes away only a badge that was
    // really put up.
    MoveCursorBadge() : mBadge(KoSymbolLibrary::cursorBadge(kMoveBadge)) {
        mAdded = koedAddSupplementalCursorImage(mBadge, 9);
    }
    ~MoveCursorBadge() {
        if (mAdded)
            koedRemoveSupplementalCursorImage(mBadge);
    }
    // A copy would hold the same badge and remove it a second time when its own scope ended, so
    // copying is ruled out.
    MoveCursorBadge(const MoveCursorBadge&) = delete;
    MoveCursorBadge& operator=(const MoveCursorBadge&) = delete;

private:
    const KoCursorBadge* mBadge;
    bool mAdded = false;
};

// A null info counts as not alignable. prepareMoveAlignment relies on this to skip every use of
// mViewInfo when there is none.
bool isAlignable(const KoDbViewRepInfo* info) {
    return info != nullptr && (info->viewType() == KoDbViewRep::kSectionView ||
                               info->viewType() == KoDbViewRep::kProjectedView);
}

} // namespace

// The first placed view wins over the parent. The result is null when neither exists, so callers
// test it; the pointer stays owned by mPlaced or mParent.
KoCvViewPlaceJig::ViewPositionInfo* KoCvViewPlaceJig::moveTarget() const {
    return !mPlaced.empty() ? mPlaced.front().get() : mParent.get();
}

// Shifts the symbol's model edge by the same vector as the view, so both keep their distance.
// Callers pass a delta with z cleared; with no symbol or a zero delta nothing is touched or
// redrawn.
void KoCvViewPlaceJig::moveDetailModelEdge(const KoGeVector3d& delta) {
    KoDbDetailSymbol* symbol = detailSymbol();
    if (symbol == nullptr || delta.isZeroLength())
        return;
    symbol->setModelEdgeOrigin(symbol->modelEdgeOrigin() + delta);
    updateTransient(symbol);
}

// The placement is rebuilt from the absolute point instead of being added to, so a repeated call
// with the same point changes nothing. Callers that need the distance moved must work it out
// first, because target.point is overwritten here.
void KoCvViewPlaceJig::movePositionTo(ViewPositionInfo& target, const KoGePoint3d& point) {
    target.point = point;
    const KoGeMatrix3d at = KoGeMatrix3d::translation(point.asVector());
    if (target.preview) {
        target.preview->placement = at;
        if (target.shown)
            updateTransient(target.preview.get());
    }
    // The highlight follows whichever target is moved, and unlike the target's preview it is
    // updated without asking the target's shown flag.
    if (mHighlightPreview) {
        mHighlightPreview->placement = at;
        updateTransient(mHighlightPreview.get());
    }
    if (mViewInfo)
        mViewInfo->setCenter(point);
}

// Settles three things for the coming drag: whether alignment is possible, the line to align to,
// and the starting state of the toggle. It reads mCurrentPoint, which is why runMove calls it
// after startAtParent.
void KoCvViewPlaceJig::prepareMoveAlignment() {
    mAlignmentAvailable = isAlignable(mViewInfo);
    if (mAlignmentAvailable) {
        KoGePoint3d alignmentPoint = mCurrentPoint;
        // A view already aligned to its base takes the current point as the line's origin.
        // Otherwise the origin is the view's own centre carried into the parent's paper space, and
        // if that fails there is no alignment.
        if (!mViewInfo->alignToBase())
            mAlignmentAvailable = alignmentPointInParent(mViewInfo->viewRepId(), alignmentPoint);
        if (mAlignmentAvailable) {
            const KoDbObjectId bodyId =
                KoDbAssocViewRepActionBodyUtil::viewRepActionBodyId(mViewInfo->viewRepId());
            KoDbObjectPointer<KoDbViewRep> body(bodyId, KoDbOpenMode::kForRead);
            // A body that does not open leaves the line as it was.
            if (body.openStatus() == Vorn::eOk) {
                // Type 0 rules alignment out, 1 gives a horizontal line and 2 a vertical one
                // through the alignment point. Other values keep the earlier line and leave
                // alignment available.
                switch (body->getOriginalAlignmentType()) {
                case 0:
                    mAlignmentAvailable = false;
                    break;
                case 1:
                    mAlignmentLine.set(alignmentPoint, KoGeVector3d::kXAxis);
                    break;
                case 2:
                    mAlignmentLine.set(alignmentPoint, KoGeVector3d::kYAxis);
                    break;
                default:
                    break;
                }
            }
        }
    }
    // The && also protects the pointer: without a view info mAlignmentAvailable is already false,
    // so mViewInfo is not dereferenced.
    mAlignFlag = mAlignmentAvailable && mViewInfo->alignToBase();
}

// Each pass starts again from the parent's point, drags, and then applies the outcome. The value
// returned is the status of the last pass, after the owner's state has had its say.
int KoCvViewPlaceJig::runMove() {
    if (!mParent || mJigOwner == nullptr)
        return kNull;
    ensureEntities();
    // Moved views are drawn as frames.
    mPreviewType = 0;
    DragStatus status = kNull;
    {
        // Declared outside the loop, so the badge stays up across repeated prompts and goes before
        // the final redraw below.
        const MoveCursorBadge badge;
        bool keepPrompting = false;
        do {
            keepPrompting = false;
            startAtParent(mParent->point);
            mZone = 0;
            // With no placed view the frame takes the parent's size; otherwise the size is
            // computed for zone 0.
            buildPreview(mCurrentPreview.get(), 0, 0, mPlaced.empty());
            setDispPrompt(KoCvMessage::text(214).str().c_str());
            setKeywordList(L"");
            setUserInputControls(userInputControls() | 2);
            prepareMoveAlignment();

            if (!mAlignmentAvailable) {
                status = dragPhase(kMoveDrag);
            } else {
                // The key handler lives just for this drag, so the toggle key is handled here only
                // when there is a line to align to.
                const KoCvViewJigKeyHandler key(this);
                status = filteredDrag(kMoveDrag);
            }
            // Accepted without updating overrides whatever the drag returned, even kNormal, so a
            // point picked in that moment is dropped.
            const std::uint32_t state = mJigOwner->stateFlags();
            if ((state & kAccepted) && !(state & kUpdating))
                status = kNull;

            if (status == kNull) {
                // An empty input or the editor's close leaves the view where
                // its position is.
                movePositionTo(*mParent, mParent->point);
            } else if (status == 1) {
                // keepPrompting is cleared at the start of each pass and handed out only here, so
                // any other status ends the loop.
                mJigOwner->onAcceptCmd(keepPrompting);
            } else if (status == kNormal) {
                if (mPlaced.empty()) {
                    movePositionTo(*mParent, mCurrentPoint);
                } else {
                    ViewPositionInfo& moved = *mPlaced.front();
                    // Taken before movePositionTo overwrites moved.point. From (10, 5) to (14, 5)
                    // it gives (4, 0), and the detail's model edge is shifted by the same amount.
                    KoGeVector3d delta = mCurrentPoint - moved.point;
                    delta.z = 0.0;
                    movePositionTo(moved, mCurrentPoint);
                    moveDetailModelEdge(delta);
                }
            }
            // Without the mAlignmentAvailable test, the false that prepareMoveAlignment puts in
            // mAlignFlag would wipe the view's stored choice. A toggle made before an empty input
            // is still kept.
            if ((status == kNull || status == kNormal) && mAlignmentAvailable && mViewInfo)
                mViewInfo->setAlignToBase(mAlignFlag);
        } while (keepPrompting);
    }
    if (mCurrentPreview && (mState & kPreviewShown))
        updateTransient(mCurrentPreview.get());
    // Undoes the frame-only setting made above; the early return comes before that setting, so it
    // has nothing to restore.
    mPreviewType = mJigOwner->previewDisplayType();
    return status;
}

// Maps the view's centre from paper to the view's model space, then from there to the parent's
// paper space. The caller's point is written only when both views could be opened.
bool KoCvViewPlaceJig::alignmentPointInParent(const KoDbObjectId& viewRepId, KoGePoint3d& point) {
    KoGePoint3d p;
    {
        KoDbObjectPointer<KoDbViewRep> view(viewRepId, KoDbOpenMode::kForRead);
        if (view.openStatus() != Vorn::eOk)
            return false;
        p = view->impViewRep()->center();
        p.transformBy(KoDbViewRepUtil::paperSpaceToViewModelSpaceXform(view.object()));
    }
    const KoDbObjectId parentId = KoDbAssocViewRepActionBodyUtil::parentViewRepId(viewRepId);
    KoDbObjectPointer<KoDbViewRep> parent(parentId, KoDbOpenMode::kForRead);
    if (parentId.isNull() || parent.openStatus() != Vorn::eOk)
        return false;
    p.transformBy(KoDbViewRepUtil::viewModelSpaceToPaperSpaceXform(parent.object()));
    point = p;
    return true;
}

// Outside a mouse drag this only tracks the hover state; during one it moves the current preview
// but leaves target->point alone. The position itself changes in moveViewBy.
bool KoCvViewPlaceJig::onMouseMove(const KoGePoint3d& point, std::uint32_t hoverState) {
    ViewPositionInfo* target = moveTarget();
    if (target == nullptr || !target->preview)
        return false;
    if (mPhase != kMouseDrag) {
        // Redraws only on a change of state, not on every pointer move.
        if (target->preview->gripState != hoverState) {
            target->preview->gripState = hoverState;
            if (target->shown)
                updateTransient(target->preview.get());
            if (mJigOwner)
                mJigOwner->flushGraphics();
        }
        return false;
    }
    if (point.isEqualTo(gMouseDragPoint))
        return false;
    gMouseDragPoint = point;
    // The view moves by the pointer's travel since the anchor, so it does not jump to the cursor:
    // target (100, 50), anchor (10, 10) and pointer (13, 10) give (103, 50).
    KoGePoint3d p = target->point + (point - mDragAnchor);
    if (mMode == kSection && mParent) {
        // Only a look at where the drag would go: the jig's own section
        // state changes when the view is moved.
        KoGeLine3d line;
        bool first = false;
        if (recomputeConstraint(p, line, first) && mAlignFlag)
            p = line.closestPointTo(p);
    }
    if (mCurrentPreview) {
        if (mMode == kSection) {
            // The connector is the exact opposite of the offset, so placement plus connector leads
            // back to p.
            const KoGeVector3d offset = zoneOffset(1, true);
            mCurrentPreview->placement = KoGeMatrix3d::translation((p + offset).asVector());
            mCurrentPreview->connectorVector = -offset;
        } else {
            mCurrentPreview->placement = KoGeMatrix3d::translation(p.asVector());
        }
        updateTransient(mCurrentPreview.get());
    }
    if (mJigOwner)
        mJigOwner->flushGraphics();
    return false;
}

// Commits a move that onMouseMove only previewed. A section's point goes through slideSectionPoint
// first, which also supplies the new zone, and only then is the position stored.
void KoCvViewPlaceJig::moveViewBy(const KoGeVector3d& vector) {
    ViewPositionInfo* target = moveTarget();
    if (target == nullptr)
        return;
    KoGePoint3d p = target->point + vector;
    if (mMode == kSection && mParent)
        mZone = slideSectionPoint(p);
    if (mMode == kDetail) {
        // Must come before movePositionTo, or the difference would be zero and the model edge
        // would stay behind.
        KoGeVector3d delta = p - target->point;
        delta.z = 0.0;
        moveDetailModelEdge(delta);
    }
    if (mAlignmentAvailable && mViewInfo)
        mViewInfo->setAlignToBase(mAlignFlag);
    movePositionTo(*target, p);

    if (mMode == kSection && sectionStateChanged()) {
        applySectionState([this] {
            // The lock is held while the preview is rebuilt. If it is not obtained the old preview
            // stays, though the view has already moved.
            const KoCvDocLock lock(document());
            if (lock.isLocked() && mCurrentPreview)
                rebuildSectionPreview(*mCurrentPreview);
        });
    }
}

// Flips only the jig's flag; the view info gets it later, in runMove or moveViewBy. True means the
// key was used.
bool KoCvViewPlaceJig::onKey(unsigned key) {
    if ((mMode == kSection || mPhase == kMoveDrag) && key == kAlignKey) {
        mAlignFlag = !mAlignFlag;
        return true;
    }
    return false;
}

// In a move drag the tip also needs an available alignment, a test onKey does not make. A null or
// empty buffer still gets the yes or no answer.
bool KoCvViewPlaceJig::keyTooltip(unsigned key, wchar_t* text, std::size_t size) {
    if (key != kAlignKey || !(mMode == kSection || (mPhase == kMoveDrag && mAlignmentAvailable)))
        return false;
    // Loaded once and kept for the process.
    static const KoString tooltip = KoCvMessage::text(652);
    if (text != nullptr && size > 0) {
        // Appends to the text already there and keeps one place for the terminator. With size 8
        // and 5 characters present, at most 2 are added and the terminator lands at index 7.
        const std::size_t used = wcsnlen(text, size - 1);
        text[used] = L'\0';
        std::wcsncat(text, tooltip.str().c_str(), size - 1 - used);
    }
    return true;
}

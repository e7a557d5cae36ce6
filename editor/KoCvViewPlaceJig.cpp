/*
 * Places drawing views by dragging a preview. run picks the flow by mode, and dragPhase sets
 * mPhase around each drag so that the callbacks know what is being dragged. During a drag
 * processInputPoint adjusts the host's point, sampler takes the point and its zone, and update
 * moves or rebuilds the preview from them. Placed views collect in mPlaced, each owning its
 * preview. A preview on screen has to leave the transient manager before it is destroyed, and the
 * connector linetype is released after the previews.
 */
#include "editor/KoCvViewPlaceJig.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvDocLock.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvSysVarState.h"
#include "editor/KoCvTransientColorGuard.h"
#include "editor/KoCvViewDepthLine.h"
#include "editor/KoCvViewPlacePointFilter.h"
#include "editor/KoCvViewPreview.h"
#include "editor/KoCvViewPreviewHelper.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "kocore/KoEdInputPointManager.h"
#include "kocore/KoEdPrompts.h"
#include "kocore/KoGiTransientManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbLinetypeTableRecord.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPoint.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {
constexpr const wchar_t* kLinetypeName = L"VORN_CVVIEWPLACE_LINETYPE";

// The last point any place jig sampled: a repeat changes nothing.
KoGePoint3d gLastSampledPoint(1e300, 1e300, 0.0);

constexpr int kSubDrawingMode = 128;

// Needed because the base class is initialised from the owner before the constructor body can test
// it for null.
KoCvViewEditorImpl* editorOf(IKoCvViewPlaceJigOwner* owner) {
    return owner ? owner->viewEditor() : nullptr;
}
} // namespace

KoCvViewPlaceJig::ViewPositionInfo::ViewPositionInfo(const KoGePoint3d& at, int inZone)
    : point(at), zone(inZone), preview(std::make_unique<KoCvViewPreview>()) {
    extents.reset();
}

KoCvViewPlaceJig::ViewPositionInfo::~ViewPositionInfo() = default;

KoCvViewPlaceJig::KoCvViewPlaceJig(IKoCvViewPlaceJigOwner* owner, unsigned mode)
    : KoCvViewJig(editorOf(owner)), mJigOwner(owner), mMode(mode) {
    if (owner == nullptr)
        return;
    mPreviewType = owner->previewDisplayType();
    // Modes 1 to 4 reach the helper as they are and any other mode becomes 0, so mode 5 gives 0.
    mHelper = std::make_unique<KoCvViewPreviewHelper>(mode >= 1 && mode <= 4 ? int(mode) : 0);
    mViewInfo = owner->viewRepInfo();
    if (mViewInfo != nullptr && mViewInfo->viewType() == KoDbViewRep::kSectionView) {
        mConstrainToFirst = mViewInfo->sectionConstrainTo() == 1;
        mDirectionLeft = mViewInfo->isSectionViewDirectionLeft();
    }
}

KoCvViewPlaceJig::~KoCvViewPlaceJig() {
    // The order matters: the previews are taken off the screen and destroyed before the linetype
    // their connectors may use is erased, and the graphics are flushed last so that the removals
    // show.
    cleanup();
    if (mParent)
        erasePosition(*mParent);
    mParent.reset();
    for (const auto& placed : mPlaced)
        erasePosition(*placed);
    mPlaced.clear();
    releaseLinetype();
    if (mJigOwner)
        mJigOwner->flushGraphics();
}

void KoCvViewPlaceJig::erasePreview(KoCvViewPreview* preview) {
    // A preview still shown must leave the transient manager before it goes.
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (preview != nullptr && transients != nullptr)
        transients->eraseTransient(preview, viewportNumbers());
}

void KoCvViewPlaceJig::erasePosition(ViewPositionInfo& position) {
    if (position.shown)
        erasePreview(position.preview.get());
    position.shown = false;
}

void KoCvViewPlaceJig::showPreview(KoCvViewPreview* preview, int mode) {
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (preview == nullptr || transients == nullptr)
        return;
    const KoCvTransientColorGuard colour(preview);
    transients->addTransient(preview, KoGiTransientDrawingMode(mode), kSubDrawingMode,
                             viewportNumbers());
}

void KoCvViewPlaceJig::cleanup() {
    if (mCurrentPreview) {
        if (mState & kPreviewShown)
            erasePreview(mCurrentPreview.get());
        mCurrentPreview.reset();
    }
    // With the flag cleared and the pointers reset, a second call finds nothing left to erase; run
    // calls this at its end and the destructor calls it again.
    mState &= ~kPreviewShown;
    mJigEntity.reset();
    mHelper.reset();
    if (mHighlightPreview) {
        erasePreview(mHighlightPreview.get());
        mHighlightPreview.reset();
    }
    eraseDepthLine();
}

void KoCvViewPlaceJig::setParentPosition(std::unique_ptr<ViewPositionInfo> parent) {
    if (mParent)
        erasePosition(*mParent);
    mParent = std::move(parent);
}

int KoCvViewPlaceJig::run() {
    if (mJigOwner == nullptr)
        return kCancel;
    if (mMode == kBase || mMode == kBaseProjected)
        return runBase();
    if (mMode > kDetail || mViewInfo == nullptr)
        return kCancel;
    ensureEntities();
    int status = kNormal;
    if (mMode == kProjected) {
        while (!(mState & kFinished)) {
            if (placeProjectedStep() == kCancel) {
                status = kCancel;
                break;
            }
        }
    } else {
        // The view options follow only a normal placement, while the system variables are restored
        // after a cancelled one too.
        status = mMode == kSection ? placeSection() : placeDetail();
        if (status == kNormal)
            status = runViewOptions();
        mState |= kFinished;
        mJigOwner->restoreViewEditorSysVar();
    }
    cleanup();
    return status;
}

KoEdJig::DragStatus KoCvViewPlaceJig::dragPhase(unsigned phase) {
    // The views under the preview are brought up to date first.
    if (mViewInfo != nullptr)
        KoDbViewRepUtil::evaluateLayoutBlockTableRecord(mViewInfo->layoutId());
    if (mJigOwner)
        mJigOwner->flushGraphics();
    // The last sampled point is shared by all place jigs and outlives a drag. Marking the first
    // sample keeps a new drag from being taken for a repeat when it starts at that same point.
    setFirstSample(true);
    koedUpdateDataItems(true);
    mPhase = phase;
    const DragStatus status = drag();
    mPhase = kNoDrag;
    // Only the transient goes; the preview object stays for the next step, and the cleared flag
    // makes update add it again.
    if (mCurrentPreview && (mState & kPreviewShown))
        erasePreview(mCurrentPreview.get());
    mState &= ~kPreviewShown;
    return status;
}

int KoCvViewPlaceJig::placeProjectedStep() {
    startAtParent(mParent ? mParent->point : KoGePoint3d());
    resetCurrentPreview();

    const bool anyPlaced = !mPlaced.empty();
    const unsigned prompt = commandSourceType() == KoDbViewRep::kMerrow ? 524
                            : anyPlaced                                 ? 168
                                                                        : 179;
    const unsigned keywords = projectedKeywordList();
    setDispPrompt(KoCvMessage::text(prompt).str().c_str());
    setKeywordList(keywords ? KoCvMessage::text(keywords).str().c_str() : L"");
    setUserInputControls(userInputControls() | 3);

    const DragStatus status = filteredDrag(kProjectedDrag);

    if (status == kNull) {
        mState |= kFinished;
        return anyPlaced ? 2 : 1;
    }
    // Status 1 ends the run while nothing is placed, but takes back the last view once there is
    // one. Statuses 2 and 3 end the run only when something has been placed.
    if (status >= 1 && status <= 3) {
        if (!anyPlaced) {
            if (status == 1)
                mState |= kFinished;
        } else if (status == 1) {
            erasePosition(*mPlaced.back());
            mPlaced.pop_back();
        } else {
            mState |= kFinished;
        }
        return status;
    }
    if (status == kNormal && mZone != 0) {
        placeView(mCurrentPoint + zoneOffset(mZone, false), mZone);
        // The owner is told about the first view of the list only. If that view is taken back and
        // another is placed, the size is 1 again and the owner is told once more.
        if (mPlaced.size() == 1)
            notifyViewPlaced();
    }
    return status;
}

unsigned KoCvViewPlaceJig::projectedKeywordList() const {
    if (commandSourceType() == KoDbViewRep::kMerrow)
        return 0;
    return mPlaced.empty() ? 270 : 169;
}

KoEdJig::DragStatus KoCvViewPlaceJig::sampler() {
    int controls = userInputControls();
    unsigned keywords = 0;
    if ((mMode == kBase || mMode == kBaseProjected) && mPhase == kBaseDrag) {
        controls |= kNullResponseAccepted;
        keywords = baseKeywordList();
    } else if ((mMode == kBaseProjected && mPhase == kProjectedDrag) || mMode == kProjected) {
        controls |= kGovernedByOrthoMode | kNullResponseAccepted;
        keywords = projectedKeywordList();
    } else if (mMode == kSection || mMode == kDetail) {
        controls |= kGovernedByOrthoMode;
    } else if (mPhase == kMoveDrag && (mMode == kBase || mMode == kBaseProjected)) {
        controls |= kNullResponseAccepted;
        if (mMode == kBase)
            keywords = 503;
    }
    if (keywords != 0)
        setKeywordList(KoCvMessage::text(keywords).str().c_str());
    setUserInputControls(controls | kAcceptOtherInputString);

    mZoneChanged = false;
    DragStatus status;
    if (mPhase == kBaseDrag) {
        status = acquirePoint(mCurrentPoint);
        mCurrentPoint.z = 0.0;
    } else if (mPhase == kProjectedDrag) {
        // Set before the point is acquired so that the host measures a typed distance from the
        // parent's centre, which applyTypedInput relies on.
        if (mParent)
            setLastPoint(mParent->point);
        status = acquirePoint(mCurrentPoint);
        mCurrentPoint.z = 0.0;
        if (status == kNormal) {
            mZone = computeZone(mCurrentPoint);
            // The first sample counts as a zone change even in the same zone, since mLastZone may
            // come from an earlier drag.
            if (isFirstSample() || mZone != mLastZone) {
                mZoneChanged = true;
                mLastZone = mZone;
            }
        }
    } else if (mMode == kSection || mMode == kDetail || mPhase == kMoveDrag) {
        status = samplePlacedView();
    } else {
        setFirstSample(false);
        return kNormal;
    }
    return settleSample(status);
}

KoEdJig::DragStatus KoCvViewPlaceJig::settleSample(DragStatus acquired) {
    // A repeated point answers kNoChange, which spares a redraw. A status other than kNormal, such
    // as a cancel or a keyword, still has to get through, and so does a changed zone.
    if (!isFirstSample() && mCurrentPoint.isEqualTo(gLastSampledPoint)) {
        if (acquired != kNormal || mZoneChanged) {
            setFirstSample(false);
            return acquired;
        }
        return kNoChange;
    }
    gLastSampledPoint = mCurrentPoint;
    setFirstSample(false);
    return acquired;
}

bool KoCvViewPlaceJig::update() {
    if (mCurrentPreview) {
        KoCvViewPreview& preview = *mCurrentPreview;
        if (preview.displayFlags & KoCvViewPreview::kConnector) {
            const KoDbDatabase* database = document() ? document()->database() : nullptr;
            // Odd zones get the dashed connector and even ones the drawing's continuous linetype:
            // zone 3 is dashed, zone 4 is not. Without a database an even zone gets a null id.
            preview.connectorLinetype = (mZone % 2 == 1) ? mConnectorLinetype
                                        : database       ? database->continuousLinetype()
                                                         : KoDbObjectId::kNull;
            preview.connectorVector = KoGeVector3d();
        }
        if (mPhase == kProjectedDrag) {
            // A new zone shows the view from another side, with offsets of its own.
            if (mZone != mBuiltZone)
                rebuildCurrentPreview(false);
            // The connector vector undoes the offset and so leads from the view back to the
            // pointer. With the pointer at (10, 20) and an offset of (0, 5) the view is placed at
            // (10, 25) and the vector is (0, -5).
            const KoGeVector3d offset = zoneOffset(mZone, true);
            preview.placement = KoGeMatrix3d::translation((mCurrentPoint + offset).asVector());
            preview.connectorVector = -offset;
        } else if (mPhase == kSectionDrag || (mPhase == kMoveDrag && mMode == kSection)) {
            updateSectionPreview(preview);
        } else if (mPhase == kDetailDrag) {
            updateDetailPreview(preview);
        } else {
            preview.placement = KoGeMatrix3d::translation(mCurrentPoint.asVector());
        }
        // A preview is added to the transient manager once per drag and only updated after that.
        if (!(mState & kPreviewShown)) {
            showPreview(&preview, kKoGiDirectShortTerm);
            mState |= kPreviewShown;
        } else {
            updateTransient(&preview);
        }
    }
    if (mJigEntity)
        mJigEntity->setPosition(mCurrentPoint);
    return true;
}

int KoCvViewPlaceJig::processInputPoint(const KoEdInputPoint& input,
                                        KoEdInputPointFilterResult& result) {
    if (!input.pointComputed())
        return 0;
    const KoGePoint3d computed = input.computedPoint();
    KoGePoint3d p(computed.x, computed.y, 0.0);
    if (mPhase == kProjectedDrag) {
        applyTypedInput(p);
        computeZone(p);
    } else if (mPhase == kSectionDrag || mPhase == kMoveDrag) {
        // A typed distance first, from the host's point, which lies that far
        // from the parent: measured after the constraint it would come short.
        applyTypedInput(p, false);
        filterPlacedViewPoint(p);
    } else {
        return 0;
    }
    // p lies at z 0, so a computed point with any other height is replaced even if x and y did not
    // change.
    if (!p.isEqualTo(computed))
        result.setNewPoint(p);
    return 0;
}

void KoCvViewPlaceJig::applyTypedInput(KoGePoint3d& p, bool alongZoneAxis) {
    wchar_t typed[2049] = {};
    if (acquireString(typed, std::size(typed)) != 0 || typed[0] == L'\0' || !mParent)
        return;
    const KoGePoint3d& parent = mParent->point;
    double distance = 0.0;
    if (get1dist(typed, distance)) {
        // The host measured the distance from the last point, which the
        // sampler keeps at the parent's centre; the direction is the pointer's.
        const KoGeVector3d pointer = mCurrentPoint - parent;
        // Only the length comes from the host's point. With the parent at (0, 0), the host's point
        // at (0, 30) and the pointer at (3, 4), the result is (18, 24). A pointer on the parent's
        // centre has no direction, and p is then kept.
        if (!pointer.isZeroLength())
            p = parent + pointer.normal() * (p - parent).length();
        return;
    }
    if (!alongZoneAxis)
        return;
    // For typed text that is not a distance, zones 1 and 5 stay level with the parent and zones 3
    // and 7 stay on its vertical; other zones leave p free.
    if (mZone == 1 || mZone == 5)
        p.y = parent.y;
    else if (mZone == 3 || mZone == 7)
        p.x = parent.x;
}

bool KoCvViewPlaceJig::getProjectedViewPlacements(std::vector<Placement>& placements) const {
    if (mPlaced.empty())
        return false;
    for (const auto& placed : mPlaced)
        placements.emplace_back(KoCorvaneObj::ViewRepZoneType(placed->zone), placed->point);
    return true;
}

bool KoCvViewPlaceJig::previewModelExtents(KoGePoint3d& minimum, KoGePoint3d& maximum) {
    KoDbExtents extents;
    // On failure both output points keep their values. That includes calls after cleanup, which
    // drops the helper.
    if (!mHelper || mViewInfo == nullptr || !mHelper->getModelExtents(mViewInfo, extents))
        return false;
    minimum = extents.minPoint();
    maximum = extents.maxPoint();
    return true;
}

KoDbObjectId KoCvViewPlaceJig::connectorLinetype() {
    if (!mConnectorLinetype.isNull())
        return mConnectorLinetype;
    KoDbDatabase* database = document() ? document()->database() : nullptr;
    KoDbObjectId id;
    const Vorn::ErrorStatus found = KoDbLinetypeTableRecord::lookUp(database, kLinetypeName, id);
    if (found == Vorn::eOk) {
        KoDbObjectPointer<KoDbLinetypeTableRecord> record(id, KoDbOpenMode::kForWrite, true);
        if (record.openStatus() != Vorn::eOk)
            return KoDbObjectId::kNull;
        // A linetype of that name that was not erased is the user's: use it,
        // but leave it in the drawing at the end.
        if (record->isErased()) {
            record->erase(false);
            mLinetypeOwned = true;
        }
        return mConnectorLinetype = id;
    }
    // Only a name that was not found leads on to a new record; any other lookup error gives a null
    // id.
    if (found != Vorn::eInvalidId)
        return KoDbObjectId::kNull;
    // This constant as the drawings made so far have it, not exactly 1/25.4.
    const double f = database->measurement() == 0 ? 0.03937007874 : 1.0;
    auto* record = new KoDbLinetypeTableRecord(kLinetypeName);
    record->setComments(L"To display dashed line in VIEWPROJ");
    record->setIsScaledToFit(true);
    // The dash lengths without their signs must add up to this length: 6.25 + 1.25 + 1.25 + 1.25 =
    // 10. Negative entries are gaps.
    record->setPatternLength(10.0 * f);
    record->setDashes({6.25 * f, -1.25 * f, 1.25 * f, -1.25 * f});
    kodbSetExemptCheckFlag(record, 1);
    // Until the table has accepted the record it belongs to this function and must be deleted
    // here; afterwards the database owns it.
    if (KoDbLinetypeTableRecord::add(database, record, id) != Vorn::eOk) {
        delete record;
        return KoDbObjectId::kNull;
    }
    mLinetypeOwned = true;
    return mConnectorLinetype = id;
}

void KoCvViewPlaceJig::releaseLinetype() {
    if (mConnectorLinetype.isNull() || !mLinetypeOwned)
        return;
    // Without the document lock the linetype is left in the drawing, since erasing it needs write
    // access.
    const KoCvDocLock lock(document());
    if (!lock.isLocked())
        return;
    KoDbObjectPointer<KoDbLinetypeTableRecord> record(mConnectorLinetype, KoDbOpenMode::kForWrite);
    if (record.openStatus() == Vorn::eOk)
        record->erase();
}

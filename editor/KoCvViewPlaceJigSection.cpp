// Section and detail placement beside the parent view, and the depth line.

#include "editor/KoCvViewPlaceJig.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvDocLock.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvSysVarState.h"
#include "editor/KoCvTransientColorGuard.h"
#include "editor/KoCvViewDepthLine.h"
#include "editor/KoCvViewEditorImpl.h"
#include "editor/KoCvViewJigKeyHandler.h"
#include "editor/KoCvViewPlacePointFilter.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoEdInputPointManager.h"
#include "kocore/KoGiTransientManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbViewProp.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int kSubDrawingMode = 128;

// A zero-length vector comes back unchanged because it has no direction to normalise, so
// coincident section points give a zero direction.
KoGeVector3d normalOrZero(const KoGeVector3d& v) {
    return v.isZeroLength() ? v : v.normal();
}
} // namespace

const KoDbSectionSymbol* KoCvViewPlaceJig::sectionSymbol() const {
    return sectionSymbolEntity();
}

// The runtime class test guards the static_cast. The result is null both without a symbol and for
// a symbol of another kind, so callers test it before use.
KoDbSectionSymbol* KoCvViewPlaceJig::sectionSymbolEntity() const {
    return mViewSymbol != nullptr && mViewSymbol->isKindOf(KoDbSectionSymbol::desc())
               ? static_cast<KoDbSectionSymbol*>(mViewSymbol)
               : nullptr;
}

KoDbDetailSymbol* KoCvViewPlaceJig::detailSymbol() const {
    return mViewSymbol != nullptr && mViewSymbol->isKindOf(KoDbDetailSymbol::desc())
               ? static_cast<KoDbDetailSymbol*>(mViewSymbol)
               : nullptr;
}

// Caches the section line for the later constraint and depth line work. A null symbol leaves the
// cache alone, but a symbol with fewer than two points has already replaced mSectionPoints when
// false is returned.
bool KoCvViewPlaceJig::initSectionLine(const KoDbSectionSymbol* symbol) {
    if (symbol == nullptr)
        return false;
    KoArray<KoGePoint3d> points;
    symbol->getSectionPoints(points);
    mSectionPoints.clear();
    for (int i = 0; i < points.length(); ++i)
        mSectionPoints.push_back(points[i]);
    const std::size_t n = mSectionPoints.size();
    if (n < 2)
        return false;
    mFirstSectionPoint = mSectionPoints.front();
    mLastSectionPoint = mSectionPoints.back();
    // Both end directions point outwards, away from the rest of the line. For points (0,0),
    // (10,0), (10,5) the first is (-1,0) and the last is (0,1).
    mFirstSegmentDirection = normalOrZero(mSectionPoints[0] - mSectionPoints[1]);
    mLastSegmentDirection = normalOrZero(mSectionPoints[n - 1] - mSectionPoints[n - 2]);
    // Records the side the symbol already shows, which sectionStateChanged() later compares with
    // mDirectionLeft.
    mAppliedDirectionLeft = symbol->isViewDirectionLeft();
    return true;
}

// Needs mCurrentPreview, so ensureEntities() runs before it. Without a parent the connector flag
// is left as it was and the drag starts at the origin.
void KoCvViewPlaceJig::startAtParent(const KoGePoint3d& connectorStart) {
    if (mParent) {
        mConnectorLinetype = connectorLinetype();
        mCurrentPreview->connectorStart = connectorStart;
        mCurrentPreview->displayFlags |= KoCvViewPreview::kConnector;
        mCurrentPoint = mParent->point;
    } else {
        mCurrentPoint = KoGePoint3d();
    }
}

// Puts the preview back to zone 0 with neither frame nor image. Since mBuiltZone is 0 too, the
// first sample that lands in another zone counts as a change and builds the picture.
void KoCvViewPlaceJig::resetCurrentPreview() {
    mZone = 0;
    mCurrentPreview->displayFlags &= ~KoCvViewPreview::kFrame;
    mCurrentPreview->clearImage();
    if (mState & kPreviewShown)
        updateTransient(mCurrentPreview.get());
    mBuiltZone = 0;
}

// The three objects are named locals so that they live until dragPhase() returns; unnamed
// temporaries would be gone before the drag began. They go in reverse order, the filter first.
// Zero stands for ortho off and no running object snaps.
KoEdJig::DragStatus KoCvViewPlaceJig::filteredDrag(unsigned phase) {
    const KoCvSysVarInt ortho(L"ORTHOMODE", 0);
    const KoCvSysVarInt snaps(L"OSMODE", 0);
    const KoCvViewPlacePointFilter filter(this);
    return dragPhase(phase);
}

// Copies the state of the dragged preview into an entry of its own and shows that. The entry is
// held through a unique_ptr, so the returned reference stays good when mPlaced grows and moves its
// elements.
KoCvViewPlaceJig::ViewPositionInfo& KoCvViewPlaceJig::placeView(const KoGePoint3d& point,
                                                                int zone) {
    auto placed = std::make_unique<ViewPositionInfo>(point, zone);
    placed->preview->takeFrom(*mCurrentPreview);
    prepareTransient(placed->preview.get());
    showPreview(placed->preview.get(), kKoGiDirectShortTerm);
    placed->shown = true;
    mPlaced.push_back(std::move(placed));
    return *mPlaced.back();
}

// Runs one section drag from setup to notification. The reset and the depth line come before the
// drag so that it starts from a known state, and every status other than kNormal is reported as
// kCancel with nothing placed.
KoEdJig::DragStatus KoCvViewPlaceJig::placeSection() {
    ensureEntities();
    const KoCvViewJigKeyHandler key(this);
    setDispPrompt(KoCvMessage::text(602).str().c_str());
    setKeywordList(L"");
    startAtParent(mParent ? mParent->point : KoGePoint3d());
    resetCurrentPreview();
    updateDepthLine();

    const DragStatus status = filteredDrag(kSectionDrag);
    if (status != kNormal)
        return kCancel;
    // Sections use the offsets stored under zone 1 wherever they lie, because slideSectionPoint()
    // yields just 0 or 1. The false argument picks the reference offset, while the dragged picture
    // was positioned with the image offset.
    placeView(mCurrentPoint + zoneOffset(1, false), mZone);
    // Written after a successful drag, so a cancelled one leaves the view info's alignment as it
    // was.
    if (mViewInfo)
        mViewInfo->setAlignToBase(mAlignFlag);
    notifyViewPlaced();
    return kNormal;
}

// Builds the picture once before the drag, since a detail looks the same wherever it is put;
// updateDetailPreview() then merely moves it. The connector starts at the detail centre instead of
// the parent's point.
KoEdJig::DragStatus KoCvViewPlaceJig::placeDetail() {
    ensureEntities();
    setDispPrompt(KoCvMessage::text(645).str().c_str());
    setKeywordList(L"");
    startAtParent(mDetailCentre);
    mZone = 0;
    buildPreview(mCurrentPreview.get(), 0, mPreviewType, false);
    mBuiltZone = 0;

    const DragStatus status = filteredDrag(kDetailDrag);
    if (status != kNormal)
        return kCancel;
    placeView(mCurrentPoint, mZone);
    notifyViewPlaced();
    return kNormal;
}

// Keeps the detail symbol's model edge origin in step with the dragged view. It does nothing
// unless the view is a detail with edge type 1 or 2 and its base view can be opened.
void KoCvViewPlaceJig::updateDetailModelEdge() {
    if (mViewInfo == nullptr || mJigOwner == nullptr ||
        mViewInfo->viewType() != KoDbViewRep::kDetailView)
        return;
    const KoDbViewRepInfo* base = mJigOwner->baseViewInfo();
    const std::int32_t edge = mViewInfo->detailViewModelEdgeType();
    if (base == nullptr || (edge != 1 && edge != 2))
        return;
    double parentScale = 0.0;
    {
        // The inner block ends the life of the opened parent before the symbol is changed and
        // redrawn.
        KoDbObjectPointer<KoDbViewRep> parent(base->viewRepId(), KoDbOpenMode::kForRead);
        if (parent.openStatus() != Vorn::eOk)
            return;
        parentScale = parent->impViewRep()->scale(false);
    }
    // A parent of no scale cannot say how far the edge lies from the view.
    if (!(parentScale > 0.0))
        return;
    // The offset is rescaled from the parent's scale to the detail's. With scales 0.25 and 0.5 the
    // ratio is 2, so an offset of (3,0) from a view at (10,10) puts the origin at (16,10).
    const double ratio = mViewInfo->scale() / parentScale;
    const KoGePoint3d origin = mCurrentPoint + mDetailModelEdgeOffset * ratio;
    if (KoDbDetailSymbol* symbol = detailSymbol()) {
        symbol->setModelEdgeOrigin(origin);
        updateTransient(symbol);
    }
}

// Finds the undisplaced depth line and the unit vector along which the depth is measured. On false
// the three outputs are not written, so callers must not read them.
bool KoCvViewPlaceJig::getDepthLinePoints(KoGePoint3d& start, KoGePoint3d& end,
                                          KoGeVector3d& offset) const {
    const std::size_t n = mSectionPoints.size();
    if (n < 2)
        return false;
    // The view follows one end segment of the section line, and the depth line starts from that
    // same segment.
    KoGePoint3d a = mConstrainToFirst ? mSectionPoints[0] : mSectionPoints[n - 2];
    KoGePoint3d b = mConstrainToFirst ? mSectionPoints[1] : mSectionPoints[n - 1];
    KoGeVector3d d = b - a;
    if (d.isZeroLength())
        return false;
    double length = d.length();
    d.normalize();
    // A quarter turn of d towards the viewing side: for d = (1,0) it is (0,1) on the left and
    // (0,-1) on the right.
    const KoGeVector3d o =
        mDirectionLeft ? KoGeVector3d(-d.y, d.x, 0.0) : KoGeVector3d(d.y, -d.x, 0.0);

    if (n >= 3 && mViewInfo != nullptr &&
        KoDbViewProp::getSectionProjectionType(*mViewInfo) == KoDbViewProp::kProjectionOrthogonal) {
        // Across every point of the line, beyond the farthest one on the
        // viewing side.
        const KoGeMatrix3d toLine = KoGeMatrix3d::coordSystem(a, o, d, o.crossProduct(d));
        // In this frame x is the distance towards the viewing side and y the distance along the
        // segment. For (0,0), (10,0), (10,5), held to the first segment and looking left, farthest
        // is 5 and y runs from 0 to 10, so the line goes from (0,5) to (10,5).
        const KoGeMatrix3d fromPaper = toLine.inverse();
        double farthest = -std::numeric_limits<double>::infinity();
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        // The point is taken by value because transformBy() changes it in place.
        for (KoGePoint3d p : mSectionPoints) {
            p.transformBy(fromPaper);
            farthest = std::max(farthest, p.x);
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
        a = KoGePoint3d(farthest, lowest, 0.0).transformBy(toLine);
        b = KoGePoint3d(farthest, highest, 0.0).transformBy(toLine);
        length = a.distanceTo(b);
    }
    // The line overhangs by five percent at each end, so a length of 10 gains 0.5 on either side.
    start = a - d * (0.05 * length);
    end = b + d * (0.05 * length);
    offset = o;
    return true;
}

// Creates, moves or erases the line so that it matches the editor's depth settings, and returns
// whether one exists afterwards. It can be called repeatedly, since an existing line is moved and
// not added again.
bool KoCvViewPlaceJig::updateDepthLine() {
    KoCvViewEditorImpl* editor = owner();
    KoGePoint3d start, end;
    KoGeVector3d o;
    if (editor != nullptr && mJigOwner != nullptr &&
        editor->depthType() == KoDbViewProp::kDepthDistance && getDepthLinePoints(start, end, o)) {
        const KoDbViewRepInfo* parent = mJigOwner->parentViewRepInfo();
        // The depth is scaled to paper by the parent's scale: a depth of 200 at scale 0.05 shifts
        // the line by 10. Without parent info the depth is used as it stands.
        const KoGeVector3d shift = o * (editor->depth() * (parent ? parent->scale() : 1.0));
        KoGiTransientManager* transients = kogiGetTransientManager();
        if (mDepthLine) {
            mDepthLine->start = start + shift;
            mDepthLine->end = end + shift;
            updateTransient(mDepthLine.get());
            return true;
        }
        mDepthLine = std::make_unique<KoCvViewDepthLine>();
        prepareTransient(mDepthLine.get());
        mDepthLine->start = start + shift;
        mDepthLine->end = end + shift;
        if (transients != nullptr) {
            // The guard has to be alive during addTransient(), hence a named object in the same
            // block.
            const KoCvTransientColorGuard colour(mDepthLine.get());
            transients->addTransient(mDepthLine.get(), kKoGiDirectShortTerm, kSubDrawingMode,
                                     viewportNumbers());
        }
        return true;
    }
    eraseDepthLine();
    return false;
}

void KoCvViewPlaceJig::eraseDepthLine() {
    if (!mDepthLine)
        return;
    // The manager was given a raw pointer, so the line is withdrawn from it before reset() frees
    // the object.
    if (KoGiTransientManager* transients = kogiGetTransientManager())
        transients->eraseTransient(mDepthLine.get(), viewportNumbers());
    mDepthLine.reset();
}

bool KoCvViewPlaceJig::recomputeConstraint(const KoGePoint3d& point, KoGeLine3d& line,
                                           bool& first) const {
    return mParent &&
           KoDbViewRepUtil::getSectionViewConstraintToLine(
               point, mParent->point, mFirstSegmentDirection, mLastSegmentDirection, line, first);
}

// Recomputes the constraint even when alignment is off, because it is the left operand of &&; the
// sliding and the viewing side follow only when alignment is on.
int KoCvViewPlaceJig::slideSectionPoint(KoGePoint3d& point) {
    if (recomputeConstraint(point, mConstraintLine, mConstrainToFirst) && mAlignFlag) {
        point = mConstraintLine.closestPointTo(point);
        mDirectionLeft = KoDbViewRepUtil::isSectionViewDirectionLeft(
            point, mFirstSectionPoint, mLastSectionPoint,
            mViewInfo ? mViewInfo->projectionType() : 0);
    }
    // computeZone() may overwrite a coordinate to line the point up with the parent, which would
    // pull it off the constraint line, so it works on a copy. Any non-zero zone becomes 1,
    // including the -1 given without a parent.
    KoGePoint3d copy = point;
    return computeZone(copy) != 0 ? 1 : 0;
}

// Takes one cursor sample and applies the rule of the current mode: sections slide and get a zone,
// details stay free, and other views keep to the alignment line if aligned. A section sample that
// is not kNormal leaves the zone alone.
KoEdJig::DragStatus KoCvViewPlaceJig::samplePlacedView() {
    mZoneChanged = false;
    if (mParent)
        setLastPoint(mParent->point);
    const DragStatus status = acquirePoint(mCurrentPoint);
    mCurrentPoint.z = 0.0;
    if (mMode == kSection) {
        if (status != kNormal)
            return status;
        mZone = slideSectionPoint(mCurrentPoint);
        // The first sample always counts as a change, even if its zone equals the remembered one.
        if (isFirstSample() || mZone != mLastZone) {
            mZoneChanged = true;
            mLastZone = mZone;
        }
    } else if (mMode != kDetail && mAlignFlag) {
        mCurrentPoint = mAlignmentLine.closestPointTo(mCurrentPoint);
    }
    return status;
}

// Moves the picture on each update but rebuilds it only when something it depends on has changed.
// The connector vector is the negated offset, leading from the picture back to the dragged point.
void KoCvViewPlaceJig::updateSectionPreview(KoCvViewPreview& preview) {
    const KoGeVector3d offset = zoneOffset(1, true);
    preview.placement = KoGeMatrix3d::translation((mCurrentPoint + offset).asVector());
    preview.connectorVector = -offset;
    if (sectionStateChanged())
        applySectionState([&] { rebuildSectionPreview(preview); });
}

bool KoCvViewPlaceJig::sectionStateChanged() const {
    return mAppliedConstrainToFirst != mConstrainToFirst ||
           mAppliedDirectionLeft != mDirectionLeft ||
           !(mAppliedConstraintLine == mConstraintLine) || mBuiltZone != mZone;
}

void KoCvViewPlaceJig::rebuildSectionPreview(KoCvViewPreview& preview) {
    if (mZone != 0) {
        buildPreview(&preview, mZone, mPreviewType, false);
    } else {
        preview.displayFlags &= ~KoCvViewPreview::kFrame;
        preview.clearImage();
    }
    // Set for an emptied picture too, otherwise zone 0 would look changed at every sample.
    mBuiltZone = mZone;
}

// The view info takes the new side and end before rebuild() runs, so whatever reads it there sees
// current values. The applied copies follow afterwards, so an exception in rebuild() leaves the
// state marked as changed.
void KoCvViewPlaceJig::applySectionState(const std::function<void()>& rebuild) {
    if (mViewInfo) {
        mViewInfo->setIsSectionViewDirectionLeft(mDirectionLeft);
        mViewInfo->setSectionConstrainTo(
            kobk::ViewEnums::ESectionConstrainTo(mConstrainToFirst ? 1 : 2));
    }
    rebuild();
    mAppliedConstrainToFirst = mConstrainToFirst;
    mAppliedDirectionLeft = mDirectionLeft;
    mAppliedConstraintLine = mConstraintLine;
    if (KoDbSectionSymbol* symbol = sectionSymbolEntity()) {
        symbol->setViewDirectionLeft(mDirectionLeft);
        updateTransient(symbol);
    }
    // The depth runs to the side the view now looks from.
    if (mDepthLine)
        updateDepthLine();
}

void KoCvViewPlaceJig::updateDetailPreview(KoCvViewPreview& preview) {
    preview.placement = KoGeMatrix3d::translation(mCurrentPoint.asVector());
    preview.connectorVector = KoGeVector3d();
    updateDetailModelEdge();
}

// Applies the same line constraint to a point handed in from outside the sampling. In section mode
// it also updates mConstraintLine and mConstrainToFirst, even if alignment is off and the point
// stays put.
void KoCvViewPlaceJig::filterPlacedViewPoint(KoGePoint3d& p) {
    if (mMode == kSection) {
        if (!mParent)
            return;
        recomputeConstraint(p, mConstraintLine, mConstrainToFirst);
        if (mAlignFlag)
            p = mConstraintLine.closestPointTo(p);
    } else if (mAlignFlag) {
        p = mAlignmentLine.closestPointTo(p);
    }
}

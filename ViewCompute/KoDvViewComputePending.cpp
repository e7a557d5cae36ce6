// The operations of the in-process computation that this build does not
// have yet: view creation, update and view state, view-rep info,
// transactions and undo, curve constraints and body ids. Each answers what
// the do-nothing implementation answers (false, or nothing) and leaves the
// library alone.

#include "ViewCompute/KoDvViewComputeImpl.h"

// View creation and the model source.
bool KoDvViewComputeImpl::createBaseView(KoDbViewRepInfo&, KoDbObjectId&) {
    // The id is not written, so a caller has to test the result before using it.
    return false;
}
bool KoDvViewComputeImpl::createProjectedViews(KoCvBaseProjectedViewRequestContext&,
                                               KoDbObjectIdArray&) {
    // The id array keeps whatever the caller had in it.
    return false;
}
bool KoDvViewComputeImpl::createProjectedView(KoDbViewRepInfo&, KoDbObjectId&) {
    return false;
}
bool KoDvViewComputeImpl::createSectionView(KoDbViewRepInfo&, Curves&, const Tags&, const Tags&) {
    // Neither the info nor the curves, which could be changed through their references, are
    // touched.
    return false;
}
bool KoDvViewComputeImpl::createDetailView(KoDbViewRepInfo&, const Curves&) {
    return false;
}
// Returns no result, so a caller cannot learn from the call itself that no bodies were loaded.
void KoDvViewComputeImpl::loadModelSourceBodies(KoDbDatabase*, const KoString&) {}
void KoDvViewComputeImpl::syncWithParentView(const KoDbViewRepInfo*) {}

// View update, recompute and view state.
bool KoDvViewComputeImpl::updateViews(const Nodes&, std::uint32_t&) {
    // The counter is not set to zero here; a caller that reads it afterwards must have given it a
    // value.
    return false;
}
bool KoDvViewComputeImpl::editView(Key, const kobk::ViewData&) {
    return false;
}
bool KoDvViewComputeImpl::updateViewTree(std::uint64_t, std::uint64_t, KoCvViewRepNode*,
                                         std::uint32_t&) {
    return false;
}
bool KoDvViewComputeImpl::getDrawingViewDataById(Key, kobk::ViewData&) {
    // The view data stays as passed in, so it holds nothing about the view with this key.
    return false;
}
bool KoDvViewComputeImpl::deleteView(Key) {
    return false;
}
bool KoDvViewComputeImpl::updateSectionCutterProfile(Key, const Curves&, const Tags&, const Tags&) {
    return false;
}
bool KoDvViewComputeImpl::updateDetailViewBoundary(Key, double, const KoGePoint3d&,
                                                   const KoGePoint3d&) {
    return false;
}
bool KoDvViewComputeImpl::recomputeView(KoDbViewRepInfo&) {
    return false;
}
bool KoDvViewComputeImpl::setViewDirty(Key, bool, bool) {
    return false;
}
bool KoDvViewComputeImpl::isViewDirty(Key) {
    // The same answer a view that is up to date would give, so false here is no proof that the
    // view was examined.
    return false;
}
bool KoDvViewComputeImpl::isBodyStateDirty(Key) {
    return false;
}
bool KoDvViewComputeImpl::isDerivedFromCutView(Key) {
    return false;
}
bool KoDvViewComputeImpl::setViewStandardSetting(std::uint32_t) {
    return false;
}
bool KoDvViewComputeImpl::viewRotated(const KoDbObjectId&) {
    // Also what KoDvViewComputeMgr::viewRotated returns in cloud-model mode, whatever the view's
    // rotation.
    return false;
}
bool KoDvViewComputeImpl::syncViewRotation(const KoDbObjectId&) {
    return false;
}
void KoDvViewComputeImpl::updateInheritSectionsFromParent(const KoDbViewRepInfo*) {}
void KoDvViewComputeImpl::updateCamera(Key, const KoGePoint3d&, const KoGePoint3d&,
                                       const KoGeVector3d&) {}

// View-rep info, transactions and undo.
bool KoDvViewComputeImpl::initialViewRepInfo(const KoDbObjectId&, KoDbViewRepInfo*,
                                             const KoDbViewRepInfo*) {
    // By the interface, true means the info was filled; false tells the caller to get it another
    // way.
    return false;
}
// The transaction number is not assigned, so the caller's variable keeps its earlier value, and
// that is what it would hand to the abort or end below.
void KoDvViewComputeImpl::startTransaction(const KoString&, std::uint32_t&) {}
void KoDvViewComputeImpl::abortTransaction(std::uint32_t) {}
void KoDvViewComputeImpl::endTransaction(std::uint32_t) {}
// Unlike the application manager's operation of the same name, this one has no status to return,
// and the count is left alone.
void KoDvViewComputeImpl::processUndoRedo(KoDbDatabase*, bool, std::uint32_t&) {}

// Curve constraints and body node ids.
bool KoDvViewComputeImpl::updateBodyNodeIds(const KoDbObjectIdArray&) {
    return false;
}
bool KoDvViewComputeImpl::getEdgeIds(Key, std::int32_t, std::uint64_t&,
                                     std::vector<std::int32_t>&) {
    // Both the value and the edge list keep their earlier contents; the list is not cleared.
    return false;
}
bool KoDvViewComputeImpl::getCurve(KoDbDatabase*, Key, std::int32_t, KoGeCurve3d*&) {
    // The pointer is not set to null and no curve is handed over, so there is nothing for the
    // caller to delete.
    return false;
}
bool KoDvViewComputeImpl::getBodyRevisionGuid(Key, std::uint64_t, GUID&) {
    return false;
}
bool KoDvViewComputeImpl::getBodyOccurrencePath(Key, std::uint64_t, OccurrencePath&, bool) {
    // The path is not emptied, so entries from an earlier call would still be in it.
    return false;
}
bool KoDvViewComputeImpl::getBodyId(Key, const OccurrencePath&, std::uint64_t&) {
    // The id is not written; only the result shows that no body was found.
    return false;
}

#include "velmirobj/KoDbViewRepModelSpaceViewMgr.h"

#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

const KoDbViewRepModelSpaceViewMgr::ViewState*
KoDbViewRepModelSpaceViewMgr::find(const KoDbObjectId& viewRepId) const {
    auto found = mViews.find(viewRepId);
    return found == mViews.end() ? nullptr : &found->second;
}

bool KoDbViewRepModelSpaceViewMgr::isModelSpaceViewDirty(const KoDbObjectId& viewRepId,
                                                         bool) const {
    const ViewState* view = find(viewRepId);
    return view && view->dirty;
}

bool KoDbViewRepModelSpaceViewMgr::isMerrowViewDirty(const KoDbObjectId& viewRepId) const {
    return isModelSpaceViewDirty(viewRepId, false);
}

bool KoDbViewRepModelSpaceViewMgr::isModelSpaceViewUnresolved(const KoDbObjectId& viewRepId, bool) {
    const KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(viewRepId.database(), false);
    const ViewState* view = manager ? manager->find(viewRepId) : nullptr;
    return view && view->unresolved;
}

bool KoDbViewRepModelSpaceViewMgr::isMerrowViewUnresolved(const KoDbObjectId& viewRepId) {
    return isModelSpaceViewUnresolved(viewRepId, false);
}

void KoDbViewRepModelSpaceViewMgr::setViewDirty(const KoDbObjectId& viewRepId, bool dirty) {
    mViews[viewRepId].dirty = dirty;
}

void KoDbViewRepModelSpaceViewMgr::setViewUnresolved(const KoDbObjectId& viewRepId,
                                                     bool unresolved) {
    mViews[viewRepId].unresolved = unresolved;
}

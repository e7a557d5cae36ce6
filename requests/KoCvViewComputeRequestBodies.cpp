// The bodies of model-space and Merrow sources, written for the back end
// before the server computes, and the snapshots brought up to date after.

#include "requests/KoCvViewComputeRequest.h"

#include "requests/KoCvViewRepUtil.h"
#include "shell/IKoCvBackEnd.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrContextSwitcher.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

namespace {
constexpr int kNoDatabase = 2;
} // namespace

// The dumps run in the model server's own mode; the manager's context
// switch ends before the mode goes back.
int KoCvViewComputeRequest::prepareBodies() {
    KoDbDatabase* db = database();
    if (!db)
        return kNoDatabase;
    const bool modelSpace = usesModelSpaceSource();
    const bool merrow = usesMerrowSource();
    if (!modelSpace && !merrow)
        return 0;
    if (!modelSpace) {
        const auto serverMode = IKoCvBackEnd::get().serverModeGuard();
        return KoCvViewRepUtil::dumpMerrowBodies(db);
    }
    KoDbObjectIdArray bodies;
    if (prepareSnapshotBodies()) {
        KoCvViewRepUtil::insureSnapshotBodiesNamingData(db, bodies);
        // The marks stay in the drawing; which faces got them is not needed.
        KoCvFaceColorTags tags;
        KoCvViewRepUtil::tagFaceColors(db, bodies, tags);
    }
    const auto serverMode = IKoCvBackEnd::get().serverModeGuard();
    KoDbViewRepModelSpaceViewMgrContextSwitcher switcher(db);
    if (const KoDbViewRepModelSpaceViewMgrContext* context = modelSpaceViewMgrContext())
        switcher.switchTo(context);
    return KoCvViewRepUtil::dumpModelSpaceBodies(db, bodies);
}

void KoCvViewComputeRequest::updateSnapshots() {
    KoDbDatabase* db = database();
    if (!db || !needsSnapshotUpdate())
        return;
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(db, true, KoString());
    if (!manager)
        return;
    KoDbObjectIdArray modelSpaceViews;
    collectModelSpaceSnapshotViews(modelSpaceViews);
    if (!modelSpaceViews.isEmpty())
        manager->updateModelSpaceViewSnapshot(modelSpaceViews);
    KoDbObjectIdArray merrowViews;
    collectMerrowSnapshotViews(merrowViews);
    if (!merrowViews.isEmpty())
        manager->updateMerrowViewSnapshot(merrowViews);
}

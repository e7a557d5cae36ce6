/*
 * Carries a view update from dirty tree nodes to the server and back into view reps. The layout is
 * read at construction, prepare fixes the list of server ids, run sends that list from the worker,
 * and consume applies each returned block.
 */
#include "requests/KoCvUpdateViewsHelper.h"

#include "kodb/KoDbObjectPointer.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbViewRep.h"

KoCvUpdateViewsHelper::KoCvUpdateViewsHelper(std::uint32_t documentId,
                                             const KoCvViewRepNode::Nodes& roots)
    : mDocumentId(documentId) {
    for (KoCvViewRepNode* root : roots)
        mRoots.append(root);
    // If the first root is null or its view rep does not open, the layout id stays null.
    if (roots.isEmpty() || !roots[0])
        return;
    KoDbObjectPointer<KoDbViewRep> viewRep(roots[0]->viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() == Vorn::eOk)
        mLayoutId = viewRep->layoutId();
}

HRESULT KoCvUpdateViewsHelper::prepare() {
    if (mDocumentId == 0)
        return E_POINTER;
    mServerViewIds.clear();
    KoCvViewRepNode::collectDirtyServerViewIds(mRoots, mServerViewIds);
    return KoCvStreamedJob::prepare();
}

HRESULT KoCvUpdateViewsHelper::run() {
    if (mServerViewIds.empty())
        return S_OK;
    IKoCvDrawingMgr* drawings = drawingMgr();
    if (!drawings)
        return E_FAIL;
    // The guard is a named local so that it outlives the updateView call below.
    const std::unique_ptr<IKoCvScopeGuard> context = workerContext();
    return drawings->updateView(mDocumentId, mServerViewIds, cookie()) == KoCv::eOk ? S_OK : E_FAIL;
}

HRESULT KoCvUpdateViewsHelper::consume(KoDbViewRepHiddenLineData* block) {
    return updateViewRep(block, mLayoutId, mUpdated);
}

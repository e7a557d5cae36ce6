/*
 * Carries one view rotation through a streamed transfer: prepare copies plain values into members,
 * run hands them to the server without opening the view rep, and consume applies each returned
 * block with the layout read at the start.
 */
#include "requests/KoCvRotateViewHelper.h"

#include "kodb/KoDbObjectPointer.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRep.h"

HRESULT KoCvRotateViewHelper::prepare() {
    {
        // The inner scope ends this read before the transfer starts, since streamed blocks later
        // update view reps.
        KoDbObjectPointer<KoDbViewRep> viewRep(mViewRepId, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            return E_FAIL;
        mAngle = viewRep->impViewRep()->rotationAngle();
        mServerViewId = viewRep->briskenDrawingViewId();
        mLayoutId = viewRep->layoutId();
    }
    const IKoCvBdrWrapper* wrapper =
        IKoCvBackEnd::get().appMgr().bdrWrapper(mViewRepId.database(), false, false);
    if (!wrapper)
        return E_FAIL;
    mDocumentId = wrapper->drawingDocumentId();
    // Comes last, so a job that could not read its inputs never reaches the base preparation.
    return KoCvStreamedJob::prepare();
}

HRESULT KoCvRotateViewHelper::run() {
    IKoCvDrawingMgr* drawings = drawingMgr();
    if (!drawings)
        return E_FAIL;
    // Held until the server call has returned.
    const std::unique_ptr<IKoCvScopeGuard> context = workerContext();
    return drawings->rotateView(mDocumentId, mServerViewId, mAngle, cookie()) == KoCv::eOk ? S_OK
                                                                                           : E_FAIL;
}

HRESULT KoCvRotateViewHelper::consume(KoDbViewRepHiddenLineData* block) {
    return updateViewRep(block, mLayoutId, mUpdated);
}

/*
 * Obtains a thread cookie from the drawing manager and gives it back on destruction, with one
 * stored manifest path choosing the activation context both here and on the worker. prepare has to
 * succeed before derived jobs read the manager or the cookie.
 */
#include "requests/KoCvStreamedJob.h"

#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "shell/KoCvErrorList.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"

KoCvStreamedJob::~KoCvStreamedJob() {
    // The manager is stored only once lending has succeeded, so a job whose first prepare failed
    // or never ran releases nothing.
    if (mDrawingMgr && mCookie)
        mDrawingMgr->releaseMarshalInterThreadDrawingManager(mCookie);
}

HRESULT KoCvStreamedJob::prepare() {
    // The drawing-view server's manifest is a desktop matter; cloud-model
    // mode has no server and an empty path.
    mManifestPath = KoString();
    if (!koIsMerrowDoc() &&
        IKoCvBackEnd::get().dlKoViewServerManifestPath(mManifestPath) != KoCv::eOk)
        mManifestPath = KoString();
    IKoCvDrawingMgr& drawings = IKoCvBackEnd::get().appMgr().drawingMgr();
    KoCv::ErrorStatus status = KoCv::eOk;
    {
        // The inner scope ends the context before the status is examined, so it covers the
        // marshalling call alone.
        const std::unique_ptr<IKoCvScopeGuard> context =
            IKoCvRequestBackEnd::get().actCtxGuard(mManifestPath);
        status = drawings.addMarshalInterThreadDrawingManager(&mCookie);
    }
    if (status != KoCv::eOk) {
        mCookie = nullptr;
        KoCv::addError(KoCv::eMarshalInterfaceFailed, nullptr, 0);
        return E_FAIL;
    }
    mDrawingMgr = &drawings;
    return S_OK;
}

std::unique_ptr<IKoCvScopeGuard> KoCvStreamedJob::workerContext() const {
    return IKoCvRequestBackEnd::get().actCtxGuard(mManifestPath);
}

HRESULT KoCvStreamedJob::updateViewRep(const KoDbViewRepHiddenLineData* block,
                                       const KoDbObjectId& layoutId, std::uint32_t& updated) {
    // Nothing to apply counts as success and leaves the caller's count unchanged.
    if (!block || layoutId.isNull())
        return S_OK;
    if (KoDbViewRepHelper::updateViewRep(*block, layoutId) != Vorn::eOk)
        return E_FAIL;
    ++updated;
    return S_OK;
}

/*
 * Makes projected views around a parent that already exists, through KoCvProjectedViews in both
 * document modes. The modes differ in the step before it: a Merrow document syncs the parent's
 * rotation, the other unlocks the layers and syncs the shading on the server. The views made are
 * gathered in mCreated, which the model-space snapshot collector reads after execute.
 */
#include "requests/KoCvCreateProjectedViewRequest.h"

#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvProjectedViews.h"
#include "requests/KoCvRequestType.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepLayersUnlocker.h"

#include <new>

KoCvRequest* KoCvCreateProjectedViewRequest::create() {
    return new (std::nothrow) KoCvCreateProjectedViewRequest;
}

int KoCvCreateProjectedViewRequest::requestType() {
    return kCreateProjectedViewRequest;
}

bool KoCvCreateProjectedViewRequest::setContext(KoCvRequestContext* context) {
    if (!keepContext(context))
        return false;
    // A context of another type is kept but leaves mContext null, which execute answers with
    // E_FAIL.
    mContext = dynamic_cast<KoCvBaseProjectedViewRequestContext*>(context);
    return true;
}

bool KoCvCreateProjectedViewRequest::usesModelSpaceSource() {
    const KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    return info && info->sourceType() == KoDbViewRep::kModelSpace;
}

bool KoCvCreateProjectedViewRequest::usesMerrowSource() {
    const KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    return info && info->sourceType() == KoDbViewRep::kMerrow;
}

void KoCvCreateProjectedViewRequest::collectModelSpaceSnapshotViews(KoDbObjectIdArray& viewRepIds) {
    viewRepIds.removeAll();
    if (usesModelSpaceSource())
        for (const KoDbObjectId& id : mCreated)
            viewRepIds.append(id);
}

HRESULT KoCvCreateProjectedViewRequest::execute(std::uint32_t documentId, std::int64_t&) {
    if (documentId == 0 || !mContext || !mContext->viewRepInfo() ||
        mContext->projectedViewPlacements().isEmpty())
        return E_FAIL;
    KoDbViewRepInfo& info = *mContext->viewRepInfo();
    // A list of its own for this run: when creation fails, mCreated stays as it was, and a further
    // run adds to the earlier views.
    KoDbObjectIdArray made;
    if (koIsMerrowDoc()) {
        if (!info.parentViewRepId().isNull())
            IKoCvRequestBackEnd::get().viewCompute().syncViewRotation(info.parentViewRepId());
        if (!KoCvProjectedViews::create(*mContext, made))
            return E_FAIL;
    } else {
        const KoDbViewRepLayersUnlocker unlocked(database());
        KoCv::ErrorStatus synced = KoCv::eOk;
        {
            // The inner scope limits server mode to the synchronisation; the guard is gone before
            // the views are created, while the layers stay unlocked until the branch ends.
            const auto serverMode = IKoCvBackEnd::get().serverModeGuard();
            synced = IKoCvBackEnd::get().appMgr().drawingMgr().syncShadedViewOptionToBrisken(
                database(), nullptr, info.layoutId());
        }
        if (!KoCvProjectedViews::create(*mContext, made))
            return E_FAIL;
        // A failed synchronisation (118) still counts as success.
        static_cast<void>(synced);
    }
    for (const KoDbObjectId& id : made)
        mCreated.append(id);
    // With no view made so far the description keeps the id it had; with three views it takes the
    // third.
    if (!mCreated.isEmpty())
        info.setViewRepId(mCreated.last());
    return S_OK;
}

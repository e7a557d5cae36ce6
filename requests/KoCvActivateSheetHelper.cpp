/*
 * Activates a sheet from ids gathered beforehand. prepare must precede run, whose server call then
 * reads no database object. consume applies the streamed blocks to the layout's view reps.
 */
#include "requests/KoCvActivateSheetHelper.h"

#include "kodb/KoDbObjectPointer.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbViewRep.h"

KoCvActivateSheetHelper::KoCvActivateSheetHelper(std::uint32_t documentId,
                                                 const KoDbObjectId& layoutId,
                                                 const KoDbObjectIdArray& viewRepIds)
    : mDocumentId(documentId), mLayoutId(layoutId) {
    for (const KoDbObjectId& id : viewRepIds)
        mViewRepIds.append(id);
}

HRESULT KoCvActivateSheetHelper::prepare() {
    // Reset, like the list below, so that a repeated prepare keeps nothing old.
    mSheetId = 0;
    KoDbCorvaneMappingsUtil::getBdrSheetIdFromMappings(mLayoutId.database(), mLayoutId, mSheetId);
    mServerViewIds.clear();
    for (const KoDbObjectId& id : mViewRepIds) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        // If the second of three view reps fails to open, two ids are sent, so positions can
        // differ from mViewRepIds.
        if (viewRep.openStatus() == Vorn::eOk)
            mServerViewIds.push_back(viewRep->briskenDrawingViewId());
    }
    return KoCvStreamedJob::prepare();
}

HRESULT KoCvActivateSheetHelper::run() {
    IKoCvDrawingMgr* drawings = drawingMgr();
    if (!drawings)
        return E_FAIL;
    // Held in a local so that the context outlasts the server call.
    const std::unique_ptr<IKoCvScopeGuard> context = workerContext();
    return drawings->activateSheet(mDocumentId, mSheetId, mServerViewIds, cookie()) == KoCv::eOk
               ? S_OK
               : E_FAIL;
}

HRESULT KoCvActivateSheetHelper::consume(KoDbViewRepHiddenLineData* block) {
    return updateViewRep(block, mLayoutId, mUpdated);
}

/*
 * Makes one base view, then hands a copy of its description to KoCvProjectedViews for the views
 * placed around it. setContext has to come first, because the source queries and execute read
 * mContext. modelSpaceViewMgrContext records whether the drawing already had a model-space view
 * and which selection set was made, and end reads both to finish the registration. execute fills
 * mBaseViewRepId and mCreated, from which the snapshot collectors build their lists.
 */
#include "requests/KoCvCreateBaseViewRequest.h"

#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "requests/BdrRequestsHelper.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvProjectedViews.h"
#include "requests/KoCvRequestType.h"
#include "requests/KoCvViewRepUtil.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepLayersUnlocker.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgr.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrCreateContext.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include <memory>
#include <new>

KoCvRequest* KoCvCreateBaseViewRequest::create() {
    return new (std::nothrow) KoCvCreateBaseViewRequest;
}

KoCvCreateBaseViewRequest::~KoCvCreateBaseViewRequest() = default;

int KoCvCreateBaseViewRequest::requestType() {
    return kCreateBaseViewRequest;
}

bool KoCvCreateBaseViewRequest::setContext(KoCvRequestContext* context) {
    if (!keepContext(context))
        return false;
    // A kept context of another type leaves mContext null and still returns true; the source type
    // then reads as 0 and execute returns E_FAIL.
    mContext = dynamic_cast<KoCvBaseProjectedViewRequestContext*>(context);
    return true;
}

int KoCvCreateBaseViewRequest::sourceType() const {
    const KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    return info ? info->sourceType() : 0;
}

bool KoCvCreateBaseViewRequest::usesModelSpaceSource() {
    return sourceType() == KoDbViewRep::kModelSpace;
}

bool KoCvCreateBaseViewRequest::usesMerrowSource() {
    return sourceType() == KoDbViewRep::kMerrow;
}

bool KoCvCreateBaseViewRequest::needsSnapshotUpdate() {
    return usesModelSpaceSource() || usesMerrowSource();
}

const KoDbViewRepModelSpaceViewMgrContext* KoCvCreateBaseViewRequest::modelSpaceViewMgrContext() {
    KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    if (!info)
        return nullptr;
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database(), true);
    if (!manager)
        return nullptr;
    // The existing views are read before the source is made, so the flag tells the state before
    // this request. With no view the flag is true, createModelSpaceSource gets false and end
    // registers the set; with two views the flag is false, createModelSpaceSource gets true and
    // end leaves the set alone.
    KoDbObjectIdArray existing;
    manager->getAllModelSpaceViews(existing);
    mFirstModelSpaceView = existing.isEmpty();
    bool partial = false;
    KoDbObjectIdArray objects;
    info->getPartialMSView(partial, objects);
    mSelectionSetId = KoCvViewRepUtil::createModelSpaceSource(info, !mFirstModelSpaceView);
    // The request owns this context: the returned pointer holds until a later call replaces it or
    // the request is destroyed.
    mModelSpaceContext =
        std::make_unique<KoDbViewRepModelSpaceViewMgrCreateContext>(database(), objects);
    return mModelSpaceContext.get();
}

HRESULT KoCvCreateBaseViewRequest::end() {
    KoCvViewComputeRequest::end();
    // The first model-space view's selection could not reach the server
    // while the drawing's model space had no view.
    if (!koIsMerrowDoc() && mFirstModelSpaceView) {
        const auto serverMode = IKoCvBackEnd::get().serverModeGuard();
        KoCvViewRepUtil::addSelSetToBackEnd(mSelectionSetId);
    }
    return S_OK;
}

void KoCvCreateBaseViewRequest::collectSnapshotViews(int type,
                                                     KoDbObjectIdArray& viewRepIds) const {
    // Emptied first, so a call for the other source type gives an empty list and not the caller's
    // old ids. For a model-space drawing that has its manager, a base view with two projected
    // views gives three ids for kModelSpace and none for kMerrow.
    viewRepIds.removeAll();
    if (sourceType() != type)
        return;
    if (type == KoDbViewRep::kModelSpace &&
        !KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database(), false))
        return;
    // The id is null while no base view has been made, and a null id must not reach the snapshot.
    if (!mBaseViewRepId.isNull())
        viewRepIds.append(mBaseViewRepId);
    for (const KoDbObjectId& id : mCreated)
        viewRepIds.append(id);
}

void KoCvCreateBaseViewRequest::collectModelSpaceSnapshotViews(KoDbObjectIdArray& viewRepIds) {
    collectSnapshotViews(KoDbViewRep::kModelSpace, viewRepIds);
}

void KoCvCreateBaseViewRequest::collectMerrowSnapshotViews(KoDbObjectIdArray& viewRepIds) {
    collectSnapshotViews(KoDbViewRep::kMerrow, viewRepIds);
}

// The server makes the view and writes its block once; the block is read,
// becomes the view rep and is let go, and the view rep is mapped.
HRESULT KoCvCreateBaseViewRequest::createBaseView(KoDbObjectId& viewRepId) {
    KoDbViewRepInfo& info = *mContext->viewRepInfo();
    if (koIsMerrowDoc())
        return IKoCvRequestBackEnd::get().viewCompute().createBaseView(info, viewRepId) ? S_OK
                                                                                        : E_FAIL;
    // The guard lives to the end of the function, so reading the block, creating the view rep and
    // mapping it happen in server mode too.
    const auto serverMode = IKoCvBackEnd::get().serverModeGuard();
    std::uint64_t serverView = 0;
    if (const HRESULT added =
            BdrRequestsHelper::addBaseView(&info, mContext->bdrWrapper(), serverView);
        FAILED(added))
        return added;
    std::unique_ptr<KoDbViewRepHiddenLineData> block(IKoCvRequestBackEnd::get().readSingleBlock());
    if (!block)
        return E_FAIL;
    info.setViewRepHiddenLineData(block.release());
    const Vorn::ErrorStatus made = KoDbViewRepHelper::createViewRep(info, viewRepId);
    // Cleared before the result is checked, so the description keeps no pointer to the block on
    // failure either.
    info.setViewRepHiddenLineData(nullptr);
    if (made != Vorn::eOk)
        return E_FAIL;
    if (KoDbCorvaneMappingsUtil::addBdrViewIdToMappings(database(), info.layoutId(), viewRepId,
                                                        true) != Vorn::eOk)
        return E_FAIL;
    info.setViewRepId(viewRepId);
    return S_OK;
}

HRESULT KoCvCreateBaseViewRequest::execute(std::uint32_t documentId, std::int64_t&) {
    if (documentId == 0 || !mContext || !mContext->viewRepInfo())
        return E_FAIL;
    KoDbViewRepInfo& info = *mContext->viewRepInfo();
    const KoDbViewRepLayersUnlocker unlocked(database());
    // A failed synchronisation leaves the shading as it was; the view is
    // still made.
    IKoCvBackEnd::get().appMgr().drawingMgr().syncShadedViewOptionToBrisken(database(), nullptr,
                                                                            info.layoutId());
    if (const HRESULT made = createBaseView(mBaseViewRepId); FAILED(made))
        return made;
    // Success alone does not prove that there is a view: the id is checked as well, since the
    // projected views need it as their parent.
    if (mBaseViewRepId.isNull())
        return E_FAIL;
    if (mContext->projectedViewPlacements().isEmpty())
        return S_OK;

    // The projected views' description is a copy: the context keeps the
    // base view's, whatever becomes of them.
    KoCvBaseProjectedViewRequestContext children;
    children.setDatabase(mContext->database());
    children.setBdrWrapper(mContext->bdrWrapper());
    children.setProjectedViewPlacements(mContext->projectedViewPlacements());
    KoDbViewRepInfo& child = *children.viewRepInfo();
    // The copy also brings the base view's own id, type and parent data, so those fields are
    // overwritten below; the id goes back to null because these views do not exist yet.
    child = info;
    child.setViewType(KoDbViewRep::kProjectedView);
    child.setParentViewRepId(mBaseViewRepId);
    child.setInheritScale(true);
    child.setViewRepId(KoDbObjectId::kNull);
    child.setParentViewCenter(info.center());
    {
        // The inner scope ends the read access before the projected views are made. If the base
        // view cannot be opened, the copied parent id stays and creation goes on.
        KoDbObjectPointer<KoDbViewRep> base(mBaseViewRepId, KoDbOpenMode::kForRead);
        if (base.openStatus() == Vorn::eOk)
            child.setParentViewBriskenId(base->briskenDrawingViewId());
    }
    return KoCvProjectedViews::create(children, mCreated) ? S_OK : E_FAIL;
}

/*
 * Sends one server call per usable placement from the worker thread and turns the blocks that come
 * back into view reps on the main thread. prepare completes the template before run reads it
 * without a lock. run and consume share only the queue of descriptions, which mQueueLock guards;
 * queue, takePendingInfo and withdraw are its three entry points.
 */
#include "requests/KoCvCreateProjectedViewHelper.h"

#include "kodb/KoDbObjectPointer.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"

#include <algorithm>

KoCvCreateProjectedViewHelper::KoCvCreateProjectedViewHelper(IKoCvBdrWrapper* wrapper,
                                                             const KoDbViewRepInfo& templateInfo,
                                                             const Placements& placements)
    : mWrapper(wrapper), mTemplate(templateInfo),
      mDocumentId(wrapper ? wrapper->drawingDocumentId() : 0) {
    for (const Placement& placement : placements)
        mPlacements.append(placement);
}

// The description is dereferenced here, so the context must have one.
KoCvCreateProjectedViewHelper::KoCvCreateProjectedViewHelper(
    const KoCvBaseProjectedViewRequestContext& context)
    : KoCvCreateProjectedViewHelper(context.bdrWrapper(), *context.viewRepInfo(),
                                    context.projectedViewPlacements()) {}

HRESULT KoCvCreateProjectedViewHelper::prepare() {
    // A server view id of 0 means the parent is not named yet. The centre is then replaced along
    // with the id, so both come from the same view rep; a parent that cannot be opened leaves the
    // template as it was.
    if (mTemplate.parentViewBriskenId() == 0 && !mTemplate.parentViewRepId().isNull()) {
        KoDbObjectPointer<KoDbViewRep> parent(mTemplate.parentViewRepId(), KoDbOpenMode::kForRead);
        if (parent.openStatus() == Vorn::eOk) {
            mTemplate.setParentViewBriskenId(parent->briskenDrawingViewId());
            mTemplate.setParentViewCenter(parent->impViewRep()->center());
        }
    }
    return KoCvStreamedJob::prepare();
}

HRESULT KoCvCreateProjectedViewHelper::run() {
    if (!mWrapper)
        return S_OK;
    IKoCvDrawingMgr* drawings = drawingMgr();
    if (!drawings)
        return E_FAIL;
    const std::unique_ptr<IKoCvScopeGuard> context = workerContext();
    for (const auto& [zone, centre] : mPlacements) {
        // Skipped before anything is queued, so the pairing of blocks and descriptions holds:
        // three placements with kCenter in the middle give two calls, with serials 1 and 2.
        if (zone == KoCorvaneObj::kCenter || zone == KoCorvaneObj::kUndefined)
            continue;
        // Complete before it is queued: the main thread may take it, and
        // destroy it, the moment the server writes the block, so the call
        // is made with a copy of the worker's own.
        KoDbViewRepInfo sent(mTemplate);
        sent.setCenter(centre);
        const std::uint64_t serial = queue(std::make_unique<KoDbViewRepInfo>(sent));
        IKoCvDrawingMgr::ViewId viewId = 0;
        if (drawings->createBriskenProjectedView(&sent, mWrapper, zone, mDocumentId, cookie(),
                                                 viewId) != KoCv::eOk) {
            // Withdrawn by serial and not by position, because earlier descriptions may still
            // wait: if call 2 fails while 1 is queued, only 2 goes.
            withdraw(serial);
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT KoCvCreateProjectedViewHelper::consume(KoDbViewRepHiddenLineData* block) {
    if (!block)
        return S_OK;
    // The description leaves the queue before any step that can fail, so after a failure the next
    // block still meets its own description.
    const Pending info = takePendingInfo();
    if (!info)
        return S_OK;
    // The transfer destroys its block; the view rep is made from a copy.
    info->setViewRepHiddenLineData(new KoDbViewRepHiddenLineData(block->data(), block->size()));
    KoDbObjectId viewRepId;
    if (KoDbViewRepHelper::createViewRep(*info, viewRepId) != Vorn::eOk)
        return E_FAIL;
    // Recorded before the mapping, so a view rep whose mapping fails is still listed.
    mCreated.append(viewRepId);
    return KoDbCorvaneMappingsUtil::addBdrViewIdToMappings(info->database(), info->layoutId(),
                                                           viewRepId, false) == Vorn::eOk
               ? S_OK
               : E_FAIL;
}

std::uint64_t KoCvCreateProjectedViewHelper::queue(Pending info) {
    const std::lock_guard lock(mQueueLock);
    mQueue.push_back({++mLastSerial, std::move(info)});
    return mLastSerial;
}

KoCvCreateProjectedViewHelper::Pending KoCvCreateProjectedViewHelper::takePendingInfo() {
    const std::lock_guard lock(mQueueLock);
    if (mQueue.empty())
        return nullptr;
    // Ownership moves out under the lock, and the caller then makes the view rep without holding
    // it.
    Pending oldest = std::move(mQueue.front().info);
    mQueue.pop_front();
    return oldest;
}

void KoCvCreateProjectedViewHelper::withdraw(std::uint64_t serial) {
    const std::lock_guard lock(mQueueLock);
    // Serials are unique, so at most one entry goes; when the main thread already took it, nothing
    // matches.
    std::erase_if(mQueue, [serial](const Queued& queued) { return queued.serial == serial; });
}

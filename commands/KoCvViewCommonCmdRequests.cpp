// The hand-over of the finished view to the request layer.

#include "commands/KoCvViewCommonCmd.h"

#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvRequestMgr.h"
#include "requests/KoCvViewRequestContext.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorScope.h"
#include "shell/KoCvLongOperationScope.h"
#include "shell/KoCvMutterState.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <optional>

namespace {

constexpr int kNoRequest = -1;

// The request that makes or changes the view: 6 edits, else by view type.
int requestTypeOf(const KoDbViewRepInfo& info) {
    if (info.isEditing())
        return 6;
    switch (info.viewType()) {
    case KoDbViewRep::kBaseView:
        return 1;
    case KoDbViewRep::kOtherView:
        return kNoRequest;
    case KoDbViewRep::kDetailView:
        return 10;
    case KoDbViewRep::kSectionView:
        return 9;
    case KoDbViewRep::kProjectedView:
        return 2;
    }
    return 0; // registered under no type: the request manager refuses it
}

} // namespace

bool KoCvViewCommonCmd::processRequests() {
    if (!mViewRep)
        return false;
    flushGraphics();
    // Every bracket opened here is closed on every way out, exceptions
    // included; an error scope left open would keep stale records for the
    // next placement.
    const KoCvMutterState quiet;
    const KoCvLongOperationScope longWork;
    std::optional<KoCv::ErrorScope> errors(std::in_place);

    if (mViewRep->prepareRequest() != 0)
        return false;
    KoCvViewRequestContext* context = mViewRep->viewRequestContext();
    KoDbViewRepInfo* info = context ? context->viewRepInfo() : nullptr;
    if (info == nullptr)
        return false;
    const int requestType = requestTypeOf(*info);
    if (requestType == kNoRequest)
        return false;
    const IKoCvBdrWrapper* wrapper = context->bdrWrapper();
    const HRESULT result = IKoCvRequestBackEnd::get().requestMgr().executeRequest(
        wrapper ? wrapper->drawingDocumentId() : 0, requestType, context);
    if (FAILED(result)) {
        KoCv::addError(KoCv::eGeneralError, "KoCvViewRep", 283);
        return false;
    }
    errors.reset();
    showProcessRequestMsg();
    clearDirty();
    return true;
}

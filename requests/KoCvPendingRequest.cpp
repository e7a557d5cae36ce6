#include "requests/KoCvPendingRequest.h"

#include "requests/KoCvRequestType.h"

// The copies and the selection-set erasure take only the database.
bool KoCvPendingRequest::setContext(KoCvRequestContext* context) {
    switch (mType) {
    case kCopySheetRequest:
    case kCopyViewRequest:
    case kDeleteSelSetRequest:
        return KoCvRequest::setContext(context);
    default:
        return keepContext(context);
    }
}

// The replay of queued requests keeps what the requests before a failing
// one did.
bool KoCvPendingRequest::rollbackOnFailure() {
    return mType != kSyncDataFromVORNRequest;
}

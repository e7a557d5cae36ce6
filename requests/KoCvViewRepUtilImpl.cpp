#include "requests/KoCvViewRepUtilImpl.h"

#include "requests/KoCvViewRepUtil.h"

bool KoCvViewRepUtilImpl::isViewRepDirty(const KoDbObjectId& viewRepId) {
    return KoCvViewRepUtil::isViewRepDirty(viewRepId);
}

bool KoCvViewRepUtilImpl::isViewRepUnresolved(const KoDbObjectId& viewRepId) {
    return KoCvViewRepUtil::isViewRepUnresolved(viewRepId);
}

// The update of all views comes with the update-sheet request; until then no
// view is updated and the answer says so.
Vorn::ErrorStatus KoCvViewRepUtilImpl::updateAllViews(KoDbDatabase*) {
    return Vorn::eInvalidId;
}

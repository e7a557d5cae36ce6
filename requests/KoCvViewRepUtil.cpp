#include "requests/KoCvViewRepUtil.h"

bool KoCvViewRepUtil::initialViewRepInfo(const KoDbObjectId&, KoDbViewRepInfo*,
                                         const KoDbViewRepInfo*) {
    return false;
}

bool KoCvViewRepUtil::isViewRepDirty(const KoDbObjectId&) {
    return false;
}

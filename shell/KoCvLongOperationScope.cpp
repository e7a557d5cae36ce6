#include "shell/KoCvLongOperationScope.h"

#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbViewRepUtil.h"

// The callback interface first, then the service host, at both ends; the
// service host is asked for anew each time.
KoCvLongOperationScope::KoCvLongOperationScope() {
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        host->beginLongOperation();
    if (IKoMerrowServiceHost* serviceHost = KoDbViewRepUtil::getKoMerrowServiceHost())
        serviceHost->beginLongWork();
}

KoCvLongOperationScope::~KoCvLongOperationScope() {
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        host->endLongOperation();
    if (IKoMerrowServiceHost* serviceHost = KoDbViewRepUtil::getKoMerrowServiceHost())
        serviceHost->endLongWork();
}

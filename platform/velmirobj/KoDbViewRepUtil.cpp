#include "velmirobj/KoDbViewRepUtil.h"

#include "velmirobj/KoMerrowServiceHostTesting.h"

namespace {
IKoMerrowServiceHost* gServiceHost = nullptr;
}

IKoMerrowServiceHost* KoDbViewRepUtil::getKoMerrowServiceHost() {
    return gServiceHost;
}

void kotest::setMerrowServiceHost(IKoMerrowServiceHost* host) {
    gServiceHost = host;
}

#include "shell/KoCorvaneUtil.h"

namespace {
IKoVelmirHost* gVelmirHost = nullptr;
}

void KoCorvaneUtil::setKoVelmirHost(IKoVelmirHost* host) {
    gVelmirHost = host;
}

IKoVelmirHost* KoCorvaneUtil::getKoVelmirHost() {
    return gVelmirHost;
}

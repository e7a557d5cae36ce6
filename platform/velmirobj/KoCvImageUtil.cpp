#include "velmirobj/KoCvImageUtil.h"

namespace {
KoCvImageUtil::GsHost* installedHost = nullptr;
} // namespace

void KoCvImageUtil::GsHost::set(GsHost* host) {
    installedHost = host;
}

KoCvImageUtil::GsHost* KoCvImageUtil::GsHost::installed() {
    return installedHost;
}

void kotest::resetGsHost() {
    installedHost = nullptr;
}

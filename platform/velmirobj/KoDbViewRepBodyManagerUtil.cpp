#include "velmirobj/KoDbViewRepBodyManagerUtil.h"

#include "velmirobj/testing.h"
#include "win/Paths.h"

#include <atomic>

#include <cstdio>
#include <unistd.h>

// One name per process, drawing and view, so two drawings open at once (or
// two processes) never read each other's overrides.
KoString KoDbViewRepBodyManagerUtil::configurationPath(const KoDbObjectId& viewRepId) {
    if (viewRepId.isNull())
        return KoString();
    const std::string folder = win::userTempFolder();
    if (folder.empty())
        return KoString();
    char name[96];
    std::snprintf(
        name, sizeof name, "BodyOverrides-%ld-%llx-%llx.kmodel", static_cast<long>(::getpid()),
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(viewRepId.database())),
        static_cast<unsigned long long>(viewRepId.handle().value()));
    return KoString::fromUtf8(folder + name);
}

namespace {
std::atomic<int> gModelerStarts{0};
} // namespace

// The stand-in's modeller is the geometry kernel, which needs no start; the
// calls are counted so a test sees who starts it and how often.
void KoDbViewRepBodyManagerUtil::startModeler() {
    ++gModelerStarts;
}

int kotest::modelerStarts() {
    return gModelerStarts;
}

void kotest::resetModelerStarts() {
    gModelerStarts = 0;
}

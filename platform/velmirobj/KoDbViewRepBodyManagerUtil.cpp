#include "velmirobj/KoDbViewRepBodyManagerUtil.h"

#include "win/Paths.h"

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

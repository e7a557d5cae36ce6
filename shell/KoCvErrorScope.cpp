#include "shell/KoCvErrorScope.h"

#include "shell/KoCvDumpFile.h"
#include "shell/KoCvErrorList.h"

#include <cstdint>
#include <mutex>

namespace KoCv {

namespace {

// The depth of open scopes. Its lock is held across the outermost open's
// clearing and the outermost close's dump, so a scope opened on another
// thread cannot clear the list between the two.
std::mutex depthMutex;
std::uint32_t depth = 0;

} // namespace

ErrorScope::ErrorScope() {
    std::lock_guard lock(depthMutex);
    if (depth == 0)
        errorStack().clear();
    ++depth;
}

ErrorScope::~ErrorScope() {
    std::lock_guard lock(depthMutex);
    if (--depth == 0)
        dumpErrors(errorStack());
}

} // namespace KoCv

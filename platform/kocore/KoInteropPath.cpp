/*
 * Keeps one folder string behind a mutex and answers both lookups from a copy taken under it, with
 * an empty folder standing for not installed.
 */
#include "kocore/KoInteropPath.h"

#include <mutex>

namespace {
std::mutex gMutex;
KoString gFolder;

KoString currentFolder() {
    std::lock_guard lock(gMutex);
    return gFolder;
}
} // namespace

Vorn::ErrorStatus koediGetBriskenInteroperabilityPath(KoString& folder) {
    folder = currentFolder();
    return folder.isEmpty() ? Vorn::eInvalidId : Vorn::eOk;
}

Vorn::ErrorStatus koediGetBriskenInteroperabilityPath(bool, const KoString&, KoString& folder,
                                                      KoString& installed) {
    // One read serves all three answers, so they agree even if another thread sets the folder
    // meanwhile.
    folder = currentFolder();
    installed = folder.isEmpty() ? KoString() : KoString(L"installed");
    return folder.isEmpty() ? Vorn::eInvalidId : Vorn::eOk;
}

namespace kotest {
void setBriskenInteroperabilityPath(const KoString& folder) {
    std::lock_guard lock(gMutex);
    gFolder = folder;
}
} // namespace kotest

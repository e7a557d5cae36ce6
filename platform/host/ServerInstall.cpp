#include "host/ServerInstall.h"

#include "kocore/KoInteropPath.h"
#include "win/Library.h"
#include "win/Utf16.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

namespace kohost {

namespace {
constexpr const char* kServerProgram = "KoBkServerHost";

// Bin/ with a link to the server program and the manifests the module reads.
bool layOut(const std::filesystem::path& folder, const std::filesystem::path& server) {
    std::error_code error;
    std::filesystem::create_directories(folder / "Bin", error);
    if (error)
        return false;
    std::filesystem::create_symlink(server, folder / "Bin" / kServerProgram, error);
    if (error)
        return false;
    std::ofstream(folder / "Bin" / "DlKoViewServer.dll.manifest") << "<assembly/>\n";
    std::ofstream(folder / "BriskenServerMarshaling.manifest") << "<assembly/>\n";
    return std::filesystem::exists(folder / "Bin" / "DlKoViewServer.dll.manifest");
}
} // namespace

ServerInstall::ServerInstall(const std::string& folder) {
    const std::filesystem::path server =
        std::filesystem::path(win::toUtf8(win::programFolder())) / kServerProgram;
    if (!folder.empty()) {
        mFolder = folder;
    } else if (std::filesystem::exists(server)) {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           ("kohost-interop-" + std::to_string(::getpid()));
        mOwned = true;
        mFolder = made;
        if (!layOut(made, server)) {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
            mOwned = false;
            mFolder.clear();
        }
    }
    kotest::setBriskenInteroperabilityPath(KoString(win::fromUtf8(mFolder.string())));
}

ServerInstall::~ServerInstall() {
    kotest::setBriskenInteroperabilityPath(KoString());
    if (mOwned) {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
}

} // namespace kohost

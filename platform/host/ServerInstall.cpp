/*
 * Decides which interoperability folder a run uses and publishes it through
 * setBriskenInteroperabilityPath for the lifetime of a ServerInstall. The constructor takes the
 * given folder or lays out a private one, and the destructor withdraws the path and deletes only a
 * folder it made itself.
 */
#include "host/ServerInstall.h"

#include "kocore/KoInteropPath.h"
#include "win/Library.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <fstream>
#include <system_error>


namespace kohost {

namespace {
constexpr const char* kServerProgram = "KoBkServerHost";

// Bin/ with a link to the server program and the manifests the module reads,
// in a folder made fresh for this run, so nothing another user planted is used.
bool layOut(const std::filesystem::path& folder, const std::filesystem::path& server) {
    std::error_code error;
    std::filesystem::create_directory(folder / "Bin", error);
    if (error)
        return false;
    // A link avoids copying the program, and removing the folder later deletes the link, not its
    // target.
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
        const std::string made = win::newPrivateFolder("kohost-interop-");
        if (!made.empty()) {
            mOwned = true;
            mFolder = std::filesystem::path(made).parent_path();
            if (!layOut(mFolder, server)) {
                std::error_code ignored;
                std::filesystem::remove_all(mFolder, ignored);
                // The half-made folder is already gone, so ownership is dropped and the empty path
                // means not installed.
                mOwned = false;
                mFolder.clear();
            }
        }
    }
    kotest::setBriskenInteroperabilityPath(KoString(win::fromUtf8(mFolder.string())));
}

bool ServerInstall::hasServerProgram() const {
    // The error code keeps an unreadable folder from throwing; it answers false.
    std::error_code ignored;
    return !mFolder.empty() && std::filesystem::exists(mFolder / "Bin" / kServerProgram, ignored);
}

ServerInstall::~ServerInstall() {
    // The path is withdrawn before the folder behind it disappears.
    kotest::setBriskenInteroperabilityPath(KoString());
    if (mOwned) {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
}

} // namespace kohost

#pragma once
// The model server's install folder of a test: Bin/ with the stand-in server
// program and the drawing-view server's manifest, handed to the module as the
// host's interoperability folder (without a trailing separator: the module
// adds one). Every test of a process uses one path, because the module keeps
// what it finds there for the whole process: the manifest path and the
// activation context made from it.

#include "support/PlatformFixture.h"

#include "kocore/KoInteropPath.h"
#include "win/Utf16.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kotest {

inline std::filesystem::path makeServerInstall() {
    const std::filesystem::path install =
        std::filesystem::temp_directory_path() / ("korv-server-" + std::to_string(::getpid()));
    std::filesystem::create_directories(install / "Bin");
    std::filesystem::remove(install / "Bin" / "KoBkServerHost");
    std::filesystem::create_symlink(std::filesystem::path(binaryFolder()) / "KoBkServerHost",
                                    install / "Bin" / "KoBkServerHost");
    std::ofstream(install / "Bin" / "DlKoViewServer.dll.manifest") << "<assembly/>";
    setBriskenInteroperabilityPath(KoString(win::fromUtf8(install.string())));
    return install;
}

} // namespace kotest

/*
 * Gives a test its own folder with a resource library in it, then attaches the module's
 * application object as if the module had been loaded from there. Both constructors put the
 * library in place before attaching.
 */
#include "support/ModuleResources.h"

#include "kout/testing.h"
#include "shell/KoVelmirZmxApp.h"
#include "win/Library.h"
#include "win/testing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace kotest {

namespace {
// The process id keeps parallel runs apart and the counter keeps objects within one run apart: the
// second one's folder name ends in -2.
std::filesystem::path privateFolder() {
    static int made = 0;
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("korv-resources-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    return folder;
}
} // namespace

ModuleResources::ModuleResources() : mFolder(privateFolder()) {
    std::filesystem::copy_file(
        std::filesystem::path(__FILE__).parent_path() / "../../resources/KoVelmirRes.dll",
        mFolder / "KoVelmirRes.dll", std::filesystem::copy_options::overwrite_existing);
    attach();
}

ModuleResources::ModuleResources(const std::vector<unsigned>& stringIds)
    : mFolder(privateFolder()) {
    std::ofstream file(mFolder / "KoVelmirRes.dll", std::ios::binary | std::ios::trunc);
    for (unsigned id : stringIds)
        file << "string " << id << " text\n";
    // Closing writes out buffered text, so the file is complete before the attach.
    file.close();
    attach();
}

void ModuleResources::attach() {
    useNumberedResourceTable(true);
    // Registers the module under a path in the private folder, so that the handle lookup below can
    // find it by name.
    addInProcessLibrary((mFolder / "KoVelmir.zmx").wstring(), {});
    mAttached =
        KoVelmirZmxApp::instance().onProcessAttach(GetModuleHandleW(L"KoVelmir.zmx")) == TRUE;
}

ModuleResources::~ModuleResources() {
    // Detach comes first, while the library's folder still exists.
    KoVelmirZmxApp::instance().onProcessDetach();
    std::filesystem::remove_all(mFolder);
}

} // namespace kotest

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

ModuleResources::ModuleResources(const std::vector<unsigned>& stringIds) {
    static int made = 0;
    mFolder = std::filesystem::path(::testing::TempDir()) /
              ("korv-resources-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(mFolder);
    std::ofstream file(mFolder / "KoVelmirRes.dll", std::ios::binary | std::ios::trunc);
    for (unsigned id : stringIds)
        file << "string " << id << " text\n";
    file.close();
    useNumberedResourceTable(true);
    addInProcessLibrary((mFolder / "KoVelmir.zmx").wstring(), {});
    mAttached =
        KoVelmirZmxApp::instance().onProcessAttach(GetModuleHandleW(L"KoVelmir.zmx")) == TRUE;
}

ModuleResources::~ModuleResources() {
    KoVelmirZmxApp::instance().onProcessDetach();
    std::filesystem::remove_all(mFolder);
}

} // namespace kotest

#include "ModuleEntryFixture.h"

#include <fstream>

#include <unistd.h>

#include "kocore/KoApDocManager.h"
#include "kocore/testing.h"
#include "kodb/testing.h"
#include "kopal/testing.h"
#include "kout/testing.h"
#include "maintenance/KoCvBdrReactor.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCorvaneDVReactorInstanceProvider.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvCorvaneDVReactorInstance.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/testing.h"
#include "win/testing.h"

namespace {

// The numbers the entry reads: the commands' local names and the menu name.
constexpr const char* kResourceStrings = "string 126 sketch\n"
                                         "string 127 close sketch\n"
                                         "string 128 section\n"
                                         "string 154 update\n"
                                         "string 164 base\n"
                                         "string 180 projected\n"
                                         "string 186 edit\n"
                                         "string 285 standard\n"
                                         "string 298 projection\n"
                                         "string 362 detail\n"
                                         "string 393 component\n"
                                         "string 685 sketch menu\n";

// Runs at both ends of a test, so neither leftovers from before nor settings made by the test
// reach another one.
void resetHost() {
    kotest::resetKocore();
    kotest::resetKodb();
    kotest::resetKout();
    kotest::resetKopal();
    kotest::resetVelmirobj();
    kotest::resetWin();
}

} // namespace

void ModuleEntryTest::SetUp() {
    resetHost();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    mFolder =
        std::filesystem::path(::testing::TempDir()) / ("korv-entry-" + std::to_string(::getpid()));
    std::filesystem::create_directories(mFolder);
    kotest::setResourceFolder(mFolder.wstring());
    kotest::useNumberedResourceTable(true);
    writeResourceLibrary(kResourceStrings);
}

void ModuleEntryTest::TearDown() {
    // Leave nothing behind for the next test: no server drawing, no pending
    // pseudo command, the module unloaded and detached.
    if (KoApDocManager* documents = koDocManagerPtr()) {
        // The wrappers are looked up by database, so they are destroyed while the documents are
        // still there, ahead of the reset below.
        for (KoApDocument* document : documents->documents())
            KoCvBrkAppMgr::instance().destroyBdrWrapper(document->database());
    }
    KoCvCorvaneDVReactorInstance().editorReactor()->lispCancelled();
    // The order follows the life of a module in reverse: attach then start on the way in, unload
    // then detach on the way out.
    unload();
    app().onProcessDetach();
    KoCorvaneUtil::setKoVelmirHost(nullptr);
    KoCorvaneDVReactorInstanceProvider::getInstance().registerReactorInstance(nullptr);
    // These are static members that neither unload nor the reset of the host is relied on to
    // clear.
    KoCvDocInfo::msDocInfoMap.clear();
    KoCvDocInfo::msSDImodeDocInfo = KoCvDocInfo();
    KoCvDocInfo::mIsUpdateOnIdle = true;
    resetHost();
    std::filesystem::remove_all(mFolder);
}

void ModuleEntryTest::writeResourceLibrary(const std::string& content) {
    // Truncating lets a test replace the default strings by calling this again before attach().
    // The temporary stream closes at the end of the statement, so the content is on disk on
    // return.
    std::ofstream(mFolder / "KoVelmirRes.dll", std::ios::binary | std::ios::trunc) << content;
}

BOOL ModuleEntryTest::attach() {
    // The module's library as the host holds it, in the folder of its resources.
    kotest::addInProcessLibrary((mFolder / "KoVelmir.zmx").wstring(), {});
    // The handle lookup by name depends on the library having been registered just above.
    return app().onProcessAttach(GetModuleHandleW(L"KoVelmir.zmx"));
}

// The module's entry against the stand-in server: loading in desktop mode
// starts and connects the server, unloading is refused while a server
// drawing is open and lets the server go once it is closed.

#include "AppMgrServerFixture.h"

#include "kocore/KoRxModule.h"
#include "kout/testing.h"
#include "shell/KoCorvaneDVReactorInstanceProvider.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoVelmirZmxApp.h"

extern "C" int korxEntryPoint(std::uint32_t message, void* parameter);

namespace {

class ModuleUnloadServerTest : public AppMgrServerTest {
protected:
    void SetUp() override {
        AppMgrServerTest::SetUp();
        // The resource library the attach reads: the commands' names and the menu.
        kotest::setResourceFolder(win::fromUtf8(mInstall.string()));
        kotest::useNumberedResourceTable(true);
        std::ofstream(mInstall / "KoVelmirRes.dll", std::ios::binary)
            << "string 126 sketch\nstring 127 close sketch\nstring 128 section\n"
               "string 154 update\nstring 164 base\nstring 180 projected\nstring 186 edit\n"
               "string 285 standard\nstring 298 projection\nstring 362 detail\n"
               "string 393 component\nstring 685 sketch menu\n";
        // The module's library as the host holds it, in the folder of its resources.
        kotest::addInProcessLibrary(win::fromUtf8((mInstall / "KoVelmir.zmx").string()), {});
        ASSERT_EQ(app().onProcessAttach(GetModuleHandleW(L"KoVelmir.zmx")), TRUE);
    }

    void TearDown() override {
        KoApDocManager* documents = koDocManagerPtr();
        while (documents->curDocument())
            documents->closeDocument(documents->curDocument());
        unload();
        app().onProcessDetach();
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        KoCorvaneDVReactorInstanceProvider::getInstance().registerReactorInstance(nullptr);
        KoCvDocInfo::msDocInfoMap.clear();
        KoCvDocInfo::msSDImodeDocInfo = KoCvDocInfo();
        KoCvDocInfo::mIsUpdateOnIdle = true;
        AppMgrServerTest::TearDown();
    }

    static KoVelmirZmxApp& app() { return KoVelmirZmxApp::instance(); }
    int start() { return korxEntryPoint(kKoRxInitAppMsg, &mAppId); }
    static int unload() { return korxEntryPoint(kKoRxUnloadAppMsg, nullptr); }

    KoRxAppId mAppId{L"KoVelmir.zmx", L""};
};

TEST_F(ModuleUnloadServerTest, UnloadIsRefusedWhileAServerDrawingIsOpen) {
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk) << "the load started the server";
    const HANDLE server = openServer();
    ASSERT_NE(server, nullptr);
    KoApDocument* document = koDocManagerPtr()->openDocument(L"held.dwg");
    KoCvBdrWrapper* wrapper =
        KoCvBrkAppMgr::instance().bdrWrapper(document->database(), true, true);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);

    EXPECT_EQ(unload(), 3);
    EXPECT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk) << "the server stays";
    EXPECT_EQ(wrapper->isDocumentOpen(), true);

    ASSERT_EQ(koDocManagerPtr()->closeDocument(document), Vorn::eOk);
    EXPECT_EQ(unload(), 0);
    EXPECT_EQ(KoCvBrkAppMgr::comClient(), nullptr);
    EXPECT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0) << "the server was let go";
    CloseHandle(server);
}

} // namespace

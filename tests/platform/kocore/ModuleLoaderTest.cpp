/*
 * Loads KoTestModule.zmx from the binary folder and checks that whatever its start adds is gone
 * after the unload. Services registered under agreed names before a call make the module refuse
 * its unload, fail its start or fail its attach, and the recorded library entry calls show how far
 * each attempt got. The later tests need no module: they drive a small application class directly
 * to check message dispatch and command tables.
 */
#include "kocore/KoEdCommandStack.h"
#include "kocore/KoRxDictionary.h"
#include "kocore/KoRxDynamicLinker.h"
#include "kocore/KoRxModule.h"
#include "kocore/KoRxService.h"
#include "kocore/KoRxZmxApp.h"
#include "kout/KoUtResource.h"
#include "support/PlatformFixture.h"
#include "win/Library.h"
#include "win/Utf16.h"
#include "win/testing.h"

namespace {

class ModuleLoader : public PlatformTest {
protected:
    // The refusal service has to go first, because while it is registered the unload is refused
    // and the module would stay loaded for the next test. Deleting the result is harmless when the
    // service was never registered, since remove then gives null. The unload's answer is ignored
    // because many tests have nothing left to unload.
    void TearDown() override {
        delete korxServiceDictionary()->remove(L"KOTEST_REFUSE_UNLOAD");
        korxUnloadModule(L"KoTestModule.zmx", false);
        PlatformTest::TearDown();
    }
    std::wstring path = win::fromUtf8(kotest::binaryFolder() + "/KoTestModule.zmx");

    // Reduces the recorded entry calls to their reasons, in call order, so a test can compare the
    // whole attach and detach history at once.
    static std::vector<DWORD> entryReasons() {
        std::vector<DWORD> reasons;
        for (const auto& call : kotest::libraryEntryCalls()) {
            reasons.push_back(call.reason);
        }
        return reasons;
    }
};

} // namespace

TEST_F(ModuleLoader, LoadStartsTheModuleAndUnloadUndoesIt) {
    ASSERT_TRUE(korxLoadModule(path.c_str(), false, false));
    EXPECT_TRUE(korxAppIsLoaded(L"KoTestModule.zmx"));
    EXPECT_TRUE(korxLoadModule(path.c_str(), false, false)); // already loaded: no second start
    EXPECT_NE(koedCommandStack()->lookupGlobalCmd(L"KOTESTCMD"), nullptr);
    EXPECT_TRUE(korxServiceIsRegistered(L"KOTESTSERVICE"));
    EXPECT_NE(korxDynamicLinker()->getSymbolAddress(L"KoTestModule.zmx", "korxEntryPoint"),
              nullptr);
    EXPECT_EQ(koedRunCommand(L"KOTESTLOCAL"), Vorn::eOk);

    EXPECT_TRUE(korxUnloadModule(L"KoTestModule.zmx", false));
    EXPECT_FALSE(korxAppIsLoaded(L"KoTestModule.zmx"));
    EXPECT_EQ(koedCommandStack()->lookupGlobalCmd(L"KOTESTCMD"), nullptr);
    EXPECT_EQ(korxDynamicLinker()->getSymbolAddress(L"KoTestModule.zmx", "korxEntryPoint"),
              nullptr);
    // One attach and one detach in all: the second load above did not enter the library again.
    EXPECT_EQ(entryReasons(), (std::vector<DWORD>{DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}));
    EXPECT_FALSE(korxUnloadModule(L"KoTestModule.zmx", false));
}

TEST_F(ModuleLoader, RefusedUnloadKeepsTheModule) {
    ASSERT_TRUE(korxLoadModule(path.c_str(), false, false));
    korxRegisterService(L"KOTEST_REFUSE_UNLOAD");
    EXPECT_FALSE(korxUnloadModule(L"KoTestModule.zmx", false));
    EXPECT_TRUE(korxAppIsLoaded(L"KoTestModule.zmx"));
    EXPECT_EQ(koedRunCommand(L"KOTESTCMD"), Vorn::eOk);
    // No detach is recorded, so the refusal came before the library was let go, and its command
    // still runs.
    EXPECT_EQ(entryReasons(), std::vector<DWORD>{DLL_PROCESS_ATTACH});
}

TEST_F(ModuleLoader, FailuresLeaveNothingLoaded) {
    korxRegisterService(L"KOTEST_FAIL_START");
    EXPECT_FALSE(korxLoadModule(path.c_str(), false, false));
    EXPECT_FALSE(korxAppIsLoaded(L"KoTestModule.zmx"));
    EXPECT_EQ(GetModuleHandleW(L"KoTestModule.zmx"), nullptr);
    // A failed start happens after the library is attached, so the host must detach it again; a
    // missing detach here would mean a library left in the process.
    EXPECT_EQ(entryReasons(), (std::vector<DWORD>{DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}));
    delete korxServiceDictionary()->remove(L"KOTEST_FAIL_START");

    korxRegisterService(L"KOTEST_FAIL_ATTACH");
    // The plain Windows call is tried first to show that the attach itself fails, before the
    // host's loader meets the same failure.
    EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    EXPECT_FALSE(korxLoadModule(path.c_str(), false, false));
    delete korxServiceDictionary()->remove(L"KOTEST_FAIL_ATTACH");

    EXPECT_FALSE(korxLoadModule(L"/nonexistent/Missing.zmx", false, false));
    // The last error is read straight after the failed load, since another call in between could
    // overwrite it.
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

namespace {
// Holds the number of the last handler that ran; -1 stands for none, because 0 is a real message
// number.
int gCalled = -1;
void tableCommand() {}

// Overrides handlers for messages 0, 1, 2 and 18 only. The using declarations put the inherited
// command helpers in the public section, where the tests can call them.
class DispatchApp : public KoRxUlxApp {
public:
    int onInitAppMsg(void*) override { return note(1); }
    int onUnloadAppMsg(void*) override { return note(2); }
    int onMessage0(void*) override { return note(0); }
    int onMessage18(void*) override { return note(18); }
    BOOL onProcessAttach(HINSTANCE) override { return TRUE; }
    BOOL onProcessDetach() override { return TRUE; }

    using KoRxZmxApp::addCommands;
    using KoRxZmxApp::makeResourceInstance;
    using KoRxZmxApp::removeCommands;

private:
    // The added 100 tells a handler's answer from the 0 that dispatch gives for an unrouted
    // message: message 0 answers 100, and message 18 sets gCalled to 18 and answers 118.
    static int note(int message) {
        gCalled = message;
        return 100 + message;
    }
};
} // namespace

using Framework = PlatformTest;

TEST_F(Framework, DispatchRoutesFrameworkMessagesOnly) {
    DispatchApp app;
    const std::pair<std::uint32_t, int> routes[] = {{0, 100}, {1, 101}, {2, 102}, {18, 118}};
    for (const auto& [message, answer] : routes) {
        EXPECT_EQ(app.dispatch(message, nullptr), answer);
        EXPECT_EQ(gCalled, static_cast<int>(message));
    }
    // Cleared so that the unrouted numbers below can be shown to run no handler: one between the
    // handled ones, one just past 18 and the largest 32-bit value.
    gCalled = -1;
    EXPECT_EQ(app.dispatch(7, nullptr), 0);
    EXPECT_EQ(app.dispatch(19, nullptr), 0);
    EXPECT_EQ(app.dispatch(0xFFFFFFFFu, nullptr), 0);
    EXPECT_EQ(gCalled, -1);
}

TEST_F(Framework, CommandTableTakesMissingLocalNamesFromTheResourceInstance) {
    EXPECT_EQ(DispatchApp::makeResourceInstance(L"NoSuchRes.dll"), nullptr);
    std::unique_ptr<KoRxResourceInstance> resources(
        DispatchApp::makeResourceInstance(L"KoVelmirRes.dll"));
    ASSERT_NE(resources, nullptr);
    // The table is passed without a count, so the row of nulls ends it. VIEWBASE has no local name
    // and gives string id 164 instead, which addCommands looks up in the resource instance.
    const KoRxCommandEntry table[] = {
        {L"KOCORVANE_COMMANDS", L"KOGRIPROTATEVIEW", L"KOGRIPROTATEVIEW", 0x2800002, tableCommand,
         0},
        {L"KOCORVANE_COMMANDS", L"VIEWBASE", nullptr, 0x2000002, tableCommand, 164},
        {nullptr, nullptr, nullptr, 0, nullptr, 0},
    };
    EXPECT_EQ(DispatchApp::addCommands(table, *resources), Vorn::eOk);
    const KoEdCommand* base = koedCommandStack()->lookupGlobalCmd(L"VIEWBASE");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->localName, KoUtResource::loadString(resources->handle(), 164).str());
    EXPECT_TRUE(base->resourceLibrary.empty()); // the host's empty resource instance
    EXPECT_EQ(DispatchApp::removeCommands(table), Vorn::eOk);
    EXPECT_TRUE(koedCommandStack()->commands().empty());
}

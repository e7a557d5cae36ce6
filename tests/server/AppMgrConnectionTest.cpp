// Start-up, reconnection and shut-down of the model server through the
// application manager, and the project manager's pending project, against the
// stand-in server process.

#include "AppMgrServerFixture.h"

#include "server/KoCvBrkProjMgr.h"
#include "support/FreshProcess.h"

namespace {

// The result is 0 both without a client and without a process handle. Tests therefore check for a
// nonzero id before they compare it with a later one.
DWORD serverProcessId() {
    BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient();
    return client && client->serverProcessHandle() ? GetProcessId(client->serverProcessHandle())
                                                   : 0;
}

// A wrapper that already holds a server document id, for the manager's
// questions about open documents.
class HeldDocumentWrapper : public KoCvBdrWrapper {
public:
    HeldDocumentWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database)
        : KoCvBdrWrapper(owner, database) {
        // The id is set by hand and comes from no server call, so the wrapper counts as holding a
        // document that the server never opened.
        setDrawingDocumentId(7);
    }
    // Runs before the base destructor, so the base part of the wrapper ends without a document id.
    ~HeldDocumentWrapper() override { setDrawingDocumentId(0); }
};

// Replacing the factory is enough to make bdrWrapper() of this manager hand out wrappers that
// already hold an id.
class HeldDocumentAppMgr : public KoCvBrkAppMgr {
public:
    std::unique_ptr<KoCvBdrWrapper> createBdrWrapper(KoDbDatabase* database) override {
        return registered(std::make_unique<HeldDocumentWrapper>(*this, database));
    }
};

TEST_F(AppMgrServerTest, InitializeConnectsTheServerAndUninitializeLetsItGo) {
    EXPECT_EQ(manager().initialize(), KoCv::eOk);
    EXPECT_FALSE(hasRecord(KoCv::eCreateRequestFailed, "BrkAppMgr", 2134));
    ASSERT_NE(KoCvBrkAppMgr::comClient(), nullptr);
    EXPECT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
    EXPECT_NE(serverProcessId(), 0u);
    KoString manifest;
    EXPECT_EQ(KoCvBrkAppMgr::getDlKoViewServerManifestPath(manifest), KoCv::eOk);
    EXPECT_TRUE(std::filesystem::exists(win::toUtf8(manifest.str()))) << manifest.toUtf8();

    EXPECT_EQ(manager().uninitialize(), KoCv::eOk);
    EXPECT_EQ(KoCvBrkAppMgr::comClient(), nullptr);
    // Emptied so that the record looked for below can only come from the check made after the
    // unload.
    KoCv::errorStack().clear();
    EXPECT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_TRUE(hasRecord(KoCv::eBriskenOrServerNotAvailable, "BrkAppMgr", 218));
}

TEST_F(AppMgrServerTest, InitializeWithoutAnInstalledServerFailsWithItsRecord) {
    kotest::setBriskenInteroperabilityPath(KoString());
    EXPECT_EQ(manager().initialize(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_TRUE(hasRecord(KoCv::eBriskenOrServerNotAvailable, "BrkAppMgr", 190));
    EXPECT_NE(manager().checkConnectBriskenStatus(), KoCv::eOk);
}

TEST_F(AppMgrServerTest, ServerKilledIsStartedAgainByTheConnectionCheck) {
    manager().initialize();
    const DWORD first = serverProcessId();
    ASSERT_NE(first, 0u);
    // Returns only once the process has ended, so the connection check cannot meet a server that
    // is still dying.
    killServer();

    EXPECT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    EXPECT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
    EXPECT_NE(serverProcessId(), 0u);
    EXPECT_NE(serverProcessId(), first);
}

// A server that stopped answering is replaced by the next connection check,
// and a drawing opened after that gets its server document.
TEST_F(AppMgrServerTest, HungServerIsReplacedAndDrawingsOpenedLaterGetDocuments) {
    kotest::setServerFaults(
        {{kotest::ServerInterface::drawingManager, 111, 1, kotest::ServerAction::hang}});
    // Bounds the wait on the hung call: the client gives up after 300 ms, and isConnectionAlive()
    // below reports the server as unavailable although its process is still running.
    kotest::setTransportTimeout(std::chrono::milliseconds(300));
    manager().initialize();
    const DWORD hung = serverProcessId();
    ASSERT_NE(hung, 0u);
    bool alive = true;
    ASSERT_EQ(KoCvBrkAppMgr::comClient()->isConnectionAlive(&alive, nullptr),
              RPC_E_SERVER_UNAVAILABLE);
    // Comes after the hang has been seen and before the check that starts the replacement, which
    // is expected to answer.
    kotest::resetModelServer();

    EXPECT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    EXPECT_NE(serverProcessId(), 0u);
    EXPECT_NE(serverProcessId(), hung) << "a new server, not the hung one";
    EXPECT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
    KoApDocument* document = koDocManagerPtr()->openDocument(L"after-the-hang.dwg");
    KoCvBdrWrapper* wrapper = manager().bdrWrapper(document->database(), true, true);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(wrapper->drawingDocumentId(), 0u);
    EXPECT_TRUE(wrapper->isDocumentOpen());
    // A null handle means that the process can no longer be opened, which is as good as ended;
    // only a process that can still be opened is waited for, up to 10 seconds.
    const HANDLE old = OpenProcess(SYNCHRONIZE, FALSE, hung);
    if (old) {
        EXPECT_EQ(WaitForSingleObject(old, 10000), WAIT_OBJECT_0) << "the hung server was ended";
        CloseHandle(old);
    }
}

// Unload after the server died lets the client go without starting another.
TEST_F(AppMgrServerTest, UninitializeAfterTheServerDiedStartsNoServer) {
    manager().initialize();
    killServer();
    // Forgets the start made by initialize(), so a name found afterwards could only come from a
    // start during uninitialize().
    kotest::resetProcesses();
    EXPECT_EQ(manager().uninitialize(), KoCv::eOk);
    EXPECT_TRUE(kotest::lastProcessStart().applicationName.empty()) << "no server was started";
}

TEST_F(AppMgrServerTest, ReconnectThatCannotReachTheServerIsAFailure) {
    manager().initialize();
    killServer();
    // The installation path is still set but the host program is gone, so a restart is attempted
    // and fails. The second half of the test clears the path instead and expects the same status.
    std::filesystem::remove(mInstall / "Bin" / "KoBkServerHost");
    EXPECT_EQ(manager().checkConnectBriskenStatus(), KoCv::eBriskenOrServerNotAvailable);

    // Without the installation no attempt is made, and unload still goes on.
    kotest::setBriskenInteroperabilityPath(KoString());
    EXPECT_EQ(manager().checkConnectBriskenStatus(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_EQ(manager().uninitialize(), KoCv::eOk);
    EXPECT_NE(KoCvBrkAppMgr::comClient(), nullptr) << "the client stays for a later reconnect";
}

TEST_F(AppMgrServerTest, OpenDocumentHoldsTheUnloadAndAskingStartsNoServer) {
    // This second manager is never initialized. The server is started by manager(), and held
    // reaches it through the static client that the managers share.
    HeldDocumentAppMgr held;
    manager().initialize();
    KoApDocument* document = koDocManagerPtr()->openDocument(L"held.dwg");
    ASSERT_NE(held.bdrWrapper(document->database(), true, false), nullptr);
    // A null database asks about the manager's drawings in general, a given one only about itself:
    // the unrelated database below gets false while the held document is still open.
    EXPECT_TRUE(held.hasCorvaneDocumentOpened(nullptr));
    EXPECT_TRUE(held.hasCorvaneDocumentOpened(document->database()));
    KoDbDatabase other;
    EXPECT_FALSE(held.hasCorvaneDocumentOpened(&other));

    killServer();
    kotest::resetProcesses();
    // The wrapper still exists at this point, so the answer cannot rest on the wrapper alone; it
    // has to take the dead server into account.
    EXPECT_FALSE(held.hasCorvaneDocumentOpened(nullptr)) << "its document died with the server";
    EXPECT_TRUE(kotest::lastProcessStart().applicationName.empty()) << "no server was started";
    // Destroyed while its database still exists: the fixture closes the drawing only in TearDown,
    // when held is already gone.
    held.destroyBdrWrapper(document->database());
}

TEST_F(AppMgrServerTest, PendingProjectWaitsForTheServerDocumentsToClose) {
    KoCvBrkProjMgr& projects = manager().projMgr();
    EXPECT_EQ(projects.applyActiveProject(), KoCv::eOk) << "nothing pending, no server needed";
    EXPECT_TRUE(KoCv::errorStack().empty());

    manager().initialize();
    projects.setBrkProjectToBeActive(L"Default");
    // Replaces the name set just before. One project is pending at a time, so Sample is the one
    // applied later and Default is dropped.
    projects.setBrkProjectToBeActive(L"Sample");
    std::uint32_t document = 0;
    // Added straight through the client, with no host drawing or wrapper behind it: a document
    // known to the server alone is enough to hold the project change back.
    ASSERT_TRUE(SUCCEEDED(
        KoCvBrkAppMgr::comClient()->addNewDrawingDocument(KoString(), true, &document, nullptr)));
    EXPECT_EQ(projects.applyActiveProject(), KoCv::eProjectChangeWithOpenDocuments);
    // The refused change keeps its name, so the same call succeeds once the document is closed,
    // without setting the project again.
    EXPECT_EQ(projects.pendingProject(), KoString(L"Sample"));

    ASSERT_TRUE(SUCCEEDED(KoCvBrkAppMgr::comClient()->closeDrawingDoc(document, false, nullptr)));
    EXPECT_EQ(projects.applyActiveProject(), KoCv::eOk);
    EXPECT_TRUE(projects.pendingProject().isEmpty());
    KoString active;
    EXPECT_EQ(projects.getBrkActiveProjectFullName(active), KoCv::eOk);
    // The answer is a full name, so the project's short name is looked for inside it instead of
    // compared with the whole.
    EXPECT_NE(active.str().find(L"Sample"), std::wstring::npos) << active.toUtf8();

    projects.setBrkProjectToBeActive(L"NoSuchProject");
    EXPECT_EQ(projects.applyActiveProject(), KoCv::eProjectSettingInvalid);
    EXPECT_TRUE(hasRecord(KoCv::eProjectSettingInvalid, "BrkAppMgr", 292));
    EXPECT_EQ(projects.pendingProject(), KoString(L"NoSuchProject")) << "kept for a retry";
}

} // namespace

// A process that ends with a drawing's wrapper still open: the wrapper is
// closed by the manager's own end, which still records into the error list.
TEST_F(AppMgrServerTest, AProcessEndingWithAnOpenWrapperEndsCleanly) {
    // The body returns without closing the drawing or uninitializing the manager. The end of the
    // process is what is tested, so it needs a process of its own.
    kotest::inFreshProcess([] {
        ASSERT_EQ(manager().initialize(), KoCv::eOk);
        KoApDocument* document = koDocManagerPtr()->openDocument(L"left-open.dwg");
        ASSERT_NE(document, nullptr);
        ASSERT_NE(manager().bdrWrapper(document->database(), true, true), nullptr);
        KoCv::addError(KoCv::eGeneralError, __FILE__, __LINE__);
    });
}

/*
 * Runs the client against a real server process and checks how it launches, connects, notices a
 * lost server and lets go. Faults are planted by interface, position, occurrence and action,
 * mostly before the call that starts the server, and the tests then look at the returned status,
 * the recorded errors and the process itself. The calls build on each other: launchServer starts
 * the host, connectDrawingManager launches and then gets the drawing manager, and checkConnection
 * drops a server that is gone so that the next connect starts a new one. The fault settings and
 * the process record are shared by the whole test process, so tests reset them before they expect
 * a healthy second start.
 */
#include "ServerFixture.h"

#include "win/ActCtx.h"

#include <algorithm>
#include <sys/wait.h>

namespace {

using kotest::ServerAction;
using kotest::ServerFault;
using kotest::ServerInterface;

// Searches the whole log, so it tells that a context was activated at some time, not that it still
// is.
bool activated(const std::wstring& source) {
    const auto log = kotest::actCtxLog();
    return std::any_of(log.begin(), log.end(), [&](const kotest::ActCtxEvent& e) {
        return e.op == kotest::ActCtxOp::activate && e.source == source;
    });
}

// A failed query gives 0xFFFFFFFF, which equals neither STILL_ACTIVE nor the 0 of a normal end.
DWORD exitCodeOf(HANDLE process) {
    DWORD code = 0;
    return GetExitCodeProcess(process, &code) ? code : 0xFFFFFFFFu;
}

class ClientTest : public ServerFixture {};

TEST_F(ClientTest, ConnectStartsTheServerHiddenAndTalksToIt) {
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, true), KoCv::eOk);

    const kotest::ProcessStart start = kotest::lastProcessStart();
    const std::wstring bin = win::fromUtf8((mInstall / "Bin").string()) + L"/";
    EXPECT_EQ(start.applicationName, bin + L"KoBkServerHost");
    EXPECT_EQ(start.currentDirectory, bin);
    EXPECT_FALSE(start.hadCommandLine);
    // 104 is the size of STARTUPINFOW in a 64-bit build, which the structure has to carry in its
    // own cb field.
    EXPECT_EQ(start.startupInfoBytes, 104u);
    // Windows looks at the show-window value only when this flag is set, so SW_HIDE without it
    // would have no effect.
    EXPECT_EQ(start.startupFlags, STARTF_USESHOWWINDOW);
    EXPECT_EQ(start.showWindow, SW_HIDE);

    ASSERT_NE(mClient.serverProcessHandle(), nullptr);
    EXPECT_EQ(exitCodeOf(mClient.serverProcessHandle()), STILL_ACTIVE);
    EXPECT_NE(GetProcessId(mClient.serverProcessHandle()), GetCurrentProcessId());
    EXPECT_TRUE(activated(bin + L"KoBkServerHost")) << "the launch context";
    EXPECT_TRUE(activated(manifest().str())) << "the drawing-view server context";
    // Both contexts must be deactivated again. One left active would change how later loads on
    // this thread are resolved.
    EXPECT_TRUE(kotest::activeActCtxSources().empty());

    bool alive = false;
    EXPECT_EQ(mClient.isConnectionAlive(&alive, nullptr), S_OK);
    EXPECT_TRUE(alive);
    EXPECT_EQ(mClient.loadBriskenServerDlls(nullptr), S_OK);
    EXPECT_EQ(mClient.ensureServerReady(false), KoCv::eOk);
    EXPECT_EQ(mClient.checkConnection(), KoCv::eOk);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ClientTest, SecondConnectDoesNothing) {
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    const DWORD pid = GetProcessId(mClient.serverProcessHandle());
    // Empties the record of the last start, so an empty application name below means that the
    // second connect launched no process.
    kotest::resetProcesses();
    // A fault on the next prepare would show any call of position 69.
    EXPECT_EQ(mClient.connectDrawingManager(manifest(), false, true), KoCv::eOk);
    EXPECT_TRUE(kotest::lastProcessStart().applicationName.empty());
    EXPECT_EQ(GetProcessId(mClient.serverProcessHandle()), pid);
}

TEST_F(ClientTest, WithoutAnInterfaceOperationsFailAndLivenessAnswersFive) {
    bool alive = true;
    EXPECT_EQ(mClient.isConnectionAlive(&alive, nullptr), E_FAIL);
    EXPECT_TRUE(alive) << "left unwritten without an interface";
    EXPECT_EQ(mClient.prepareServer(nullptr), E_FAIL);
    EXPECT_EQ(mClient.checkConnection(), KoCv::eBriskenOrServerNotAvailable);
    // Starts as a non-null value to show that a failed marshal call clears the cookie.
    void* cookie = reinterpret_cast<void*>(1);
    EXPECT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookie), KoCv::eMarshalInterfaceFailed);
    EXPECT_EQ(cookie, nullptr);
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(nullptr), KoCv::eOk);
    // Only the failed connection check and the failed marshal call leave a record. The two E_FAIL
    // answers and the release of a null cookie add none.
    const std::vector<Record> expected{
        {KoCv::eBriskenOrServerNotAvailable, "BrkDrawingMgrBase", 152},
        {KoCv::eMarshalInterfaceFailed, "", 0}};
    EXPECT_EQ(errors(), expected);
}

// A server that ends, however it ends, is seen gone although the interface is
// still held, and the next connect starts a new one.
struct EndCase {
    const char* name;
    // With `fail` no fault is planted at all. The value only tells the test to kill the process
    // itself.
    ServerAction action; // at the first loadBriskenServerDlls; `fail` = killed by the test
};

class ServerEndTest : public ServerFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ServerEndTest, GoneServerIsSeenAndReplaced) {
    const bool killed = GetParam().action == ServerAction::fail;
    if (!killed)
        kotest::setServerFaults({{ServerInterface::drawingManager, 73, 1, GetParam().action}});
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    // The test takes a handle of its own, because the client gives up its handle once it sees the
    // server gone, and the test still has to wait for the process and read its exit code.
    const HANDLE server = openServer();
    ASSERT_NE(server, nullptr);
    if (killed)
        EXPECT_TRUE(TerminateProcess(server, 9));
    else
        EXPECT_EQ(mClient.loadBriskenServerDlls(nullptr), RPC_E_SERVER_UNAVAILABLE);
    // Waits for the real end of the process, so the check below does not race with a server that
    // is still going down.
    ASSERT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0);
    EXPECT_NE(exitCodeOf(server), STILL_ACTIVE);
    CloseHandle(server);

    // This check also cleans up: after it both the process handle and the application object are
    // null, which lets the next connect launch again.
    EXPECT_EQ(mClient.checkConnection(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_EQ(mClient.serverProcessHandle(), nullptr);
    EXPECT_EQ(mClient.serverApplication(), nullptr);

    // Takes the planted fault away. Otherwise the replacement server would end at its first
    // loadBriskenServerDlls as well.
    kotest::resetModelServer();
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, true), KoCv::eOk);
    EXPECT_EQ(mClient.checkConnection(), KoCv::eOk);
    EXPECT_EQ(mClient.loadBriskenServerDlls(nullptr), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Ends, ServerEndTest,
                         ::testing::Values(EndCase{"exit", ServerAction::exit},
                                           EndCase{"crash", ServerAction::crash},
                                           EndCase{"kill", ServerAction::fail}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, HungServerTimesOutInsteadOfBlocking) {
    // Position 111 is reached by the liveness call and not by the connect, so the connect still
    // succeeds and the hang shows only afterwards.
    kotest::setServerFaults({{ServerInterface::drawingManager, 111, 1, ServerAction::hang}});
    kotest::setTransportTimeout(std::chrono::milliseconds(300));
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    // Starts as true to show that a timed-out call writes false, unlike a call without an
    // interface, which leaves the value alone.
    bool alive = true;
    EXPECT_EQ(mClient.isConnectionAlive(&alive, nullptr), RPC_E_SERVER_UNAVAILABLE);
    EXPECT_FALSE(alive);
    // The application object shares the hung connection.
    EXPECT_EQ(mClient.ensureServerReady(false), KoCv::eBriskenServerNotAvailable);
    const HANDLE server = openServer();
    TerminateProcess(server, 1);
    CloseHandle(server);
}

// Whether the process has ended, waiting at most 10 s.
bool endsSoon(DWORD pid) {
    // SYNCHRONIZE is the one right that waiting on the process needs. If the id can no longer be
    // opened, the process counts as ended.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return true;
    const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// A server that lets a call go unanswered past the bound is gone: the next
// check ends it and the next connect starts a new one.
TEST_F(ClientTest, HungServerCountsAsGoneIsEndedAndReplaced) {
    kotest::setServerFaults({{ServerInterface::drawingManager, 111, 1, ServerAction::hang}});
    kotest::setTransportTimeout(std::chrono::milliseconds(300));
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    // The id is noted before the check, since the client holds no handle to this process
    // afterwards.
    const DWORD hung = GetProcessId(mClient.serverProcessHandle());
    bool alive = true;
    EXPECT_EQ(mClient.isConnectionAlive(&alive, nullptr), RPC_E_SERVER_UNAVAILABLE);

    // Drops whatever the timed-out call recorded, so the list below holds the record of the check
    // alone.
    KoCv::errorStack().clear();
    EXPECT_EQ(mClient.checkConnection(), KoCv::eBriskenOrServerNotAvailable);
    // The 5 is the numeric value of eBriskenOrServerNotAvailable, the same record that a check
    // without an interface leaves.
    EXPECT_EQ(errors(), (std::vector<Record>{{5, "BrkDrawingMgrBase", 152}}));
    EXPECT_EQ(mClient.serverApplication(), nullptr);
    EXPECT_TRUE(endsSoon(hung)) << "the module ended the hung server";

    kotest::resetModelServer();
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, true), KoCv::eOk);
    EXPECT_NE(GetProcessId(mClient.serverProcessHandle()), hung);
    EXPECT_EQ(mClient.loadBriskenServerDlls(nullptr), S_OK);
    EXPECT_EQ(mClient.checkConnection(), KoCv::eOk);
}

// A server the launch gives up on, however far it got, is ended.
struct GiveUpCase {
    const char* name;
    ServerFault fault;
};

class LaunchGiveUpTest : public ServerFixture, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(LaunchGiveUpTest, EndsTheServerItStarted) {
    kotest::setServerFaults({GetParam().fault});
    // The server may hang while it starts or later in a call, so both waits are cut to 300 ms to
    // keep the cases short.
    kotest::setTransportTimeout(std::chrono::milliseconds(300));
    kotest::setInputIdleLimit(std::chrono::milliseconds(300));
    EXPECT_EQ(mClient.launchServer(), KoCv::eServerHostNotAvailable);
    // After giving up the client has no process handle, so the id comes from the record of the
    // last start. An id of 0 would mean that nothing was launched and the case proved nothing.
    const DWORD started = kotest::lastProcessStart().processId;
    ASSERT_NE(started, 0u);
    EXPECT_TRUE(endsSoon(started));
    EXPECT_EQ(mClient.serverApplication(), nullptr);
    EXPECT_EQ(mClient.serverProcessHandle(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchGiveUpTest,
    ::testing::Values(GiveUpCase{"HangsAtStart",
                                 {ServerInterface::startup, 0, 1, ServerAction::hang}},
                      GiveUpCase{"HangsAtTheProcessIdExchange",
                                 {ServerInterface::application, 11, 1, ServerAction::hang}},
                      GiveUpCase{"FailsTheProcessIdExchange",
                                 {ServerInterface::application, 11, 1, ServerAction::fail}}),
    [](const auto& info) { return std::string(info.param.name); });

// One launcher of a second process, driven through pipes: it connects when
// told, reports {status, the server it started, the server it reached},
// answers liveness checks and lets go at end of input.
class Launcher {
public:
    // Forks the second process with one pipe for commands and one for answers. If a pipe can't be
    // made, mPid stays 0 and both ends stay -1, so send and receive return false and end does
    // nothing.
    explicit Launcher(const KoString& manifest) {
        int commands[2], answers[2];
        if (::pipe(commands) != 0 || ::pipe(answers) != 0)
            return;
        mPid = ::fork();
        // The child never leaves this branch, because serve does not return. Otherwise a second
        // copy of the test run would go on from here.
        if (mPid == 0) {
            // Another launcher's ends stay with the test alone, so its end is seen.
            for (int fd : parentEnds())
                ::close(fd);
            ::close(commands[1]);
            ::close(answers[0]);
            serve(manifest, commands[0], answers[1]);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        mCommands = commands[1];
        mAnswers = answers[0];
        parentEnds().insert(parentEnds().end(), {mCommands, mAnswers});
    }
    ~Launcher() { end(); }
    // The object owns a process and two descriptors. A copy would close the descriptors twice, and
    // by then the numbers might belong to something else.
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Travels through the pipe as raw bytes, so it must stay a plain structure without pointers.
    // Both sides agree on its layout because the child is a fork of the same program.
    struct Report {
        std::int32_t status = -1;
        DWORD started = 0;
        DWORD reached = 0;
    };
    bool send(char command) { return ::write(mCommands, &command, 1) == 1; }
    // Blocks until the child answers. If the child has died, the read gives 0 bytes and the result
    // is false, so the test fails instead of hanging.
    template <class T>
    bool receive(T& value) {
        return ::read(mAnswers, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
    }
    // Lets go and waits for the process to end.
    void end() {
        // Makes a second call harmless: the test ends the first launcher by hand and its
        // destructor calls this again.
        if (mPid <= 0)
            return;
        // The numbers leave the list before they are closed, because the system hands them out
        // again and a later child would then close a descriptor that is not a launcher's. Closing
        // the command end is what tells the child to stop, so it has to come before the wait.
        std::erase_if(parentEnds(), [this](int fd) { return fd == mCommands || fd == mAnswers; });
        ::close(mCommands);
        ::close(mAnswers);
        ::waitpid(mPid, nullptr, 0);
        mPid = 0;
    }

private:
    // Lists the test's pipe ends of the launchers still running. A second child inherits the first
    // one's command end through the fork. If it kept that open, the first child would never read
    // end of input and the wait in end would block.
    static std::vector<int>& parentEnds() {
        static std::vector<int> ends;
        return ends;
    }

    // The child's whole life: 'g' connects and sends a Report, 'c' sends one bool, and other
    // characters are ignored. The loop ends when read gives 0 bytes, that is, once the last
    // command end is closed.
    [[noreturn]] static void serve(const KoString& manifest, int commands, int answers) {
        BrkDrawingManagerCOM client;
        for (char command; ::read(commands, &command, 1) == 1;) {
            if (command == 'g') {
                Report report;
                report.status = client.connectDrawingManager(manifest, false, false);
                // The started id comes from this process's own launch record and the reached id
                // from the client's handle. They differ if the client attached to a server that
                // another process launched.
                report.started = kotest::lastProcessStart().processId;
                report.reached =
                    client.serverProcessHandle() ? GetProcessId(client.serverProcessHandle()) : 0;
                [[maybe_unused]] auto written = ::write(answers, &report, sizeof report);
            } else if (command == 'c') {
                bool alive = false;
                // One answer stands for both conditions: the call has to succeed and also report
                // the server alive.
                const bool answered = SUCCEEDED(client.isConnectionAlive(&alive, nullptr)) && alive;
                [[maybe_unused]] auto written = ::write(answers, &answered, sizeof answered);
            }
        }
        // Has to be called here, since _exit runs no destructors and the client would otherwise
        // not let go of its server in order. _exit also keeps the child from running the exit
        // handlers copied from the test process.
        client.disconnect();
        ::_exit(0);
    }

    pid_t mPid = 0;
    int mCommands = -1;
    int mAnswers = -1;
};

// Two hosts of one user start their servers at the same moment: each reaches
// the one it started, and one's end leaves the other's server serving.
TEST_F(ClientTest, TwoLaunchersAtOnceEachReachTheirOwnServer) {
    // A mix-up between two simultaneous starts depends on timing, so the race is run several times
    // with new processes.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Launcher first(manifest());
        Launcher second(manifest());
        // Both commands go out before either answer is read. Waiting for the first answer in
        // between would put the launches one after the other and test nothing.
        ASSERT_TRUE(first.send('g') && second.send('g'));
        Launcher::Report a, b;
        ASSERT_TRUE(first.receive(a) && second.receive(b));
        ASSERT_EQ(a.status, KoCv::eOk);
        ASSERT_EQ(b.status, KoCv::eOk);
        EXPECT_EQ(a.reached, a.started);
        EXPECT_EQ(b.reached, b.started);
        EXPECT_NE(a.reached, b.reached);

        // Returns only when the first process has ended, so the liveness check after it really
        // sees the second server alone.
        first.end();
        bool alive = false;
        ASSERT_TRUE(second.send('c') && second.receive(alive));
        EXPECT_TRUE(alive) << "the first host's end took the second's server away";
    }
}

TEST_F(ClientTest, DisconnectLetsGoOfTheServer) {
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    const HANDLE server = openServer();
    EXPECT_EQ(mClient.disconnect(), KoCv::eOk);
    EXPECT_EQ(mClient.serverProcessHandle(), nullptr);
    EXPECT_EQ(mClient.checkConnection(), KoCv::eBriskenOrServerNotAvailable);
    // With no client left the server ends by itself.
    EXPECT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0);
    // Code 0 tells a server that left by itself from one that was terminated or crashed.
    EXPECT_EQ(exitCodeOf(server), 0u);
    CloseHandle(server);
}

TEST_F(ClientTest, LateLaunchFailureKeepsNothingAndTheNextLaunchStartsAgain) {
    // The failure comes after the process has started, so the launch has something to throw away.
    // Nothing of it may be kept, or the next launch would take the half-made server for a working
    // one.
    kotest::setServerFaults({{ServerInterface::application, 11, 1, ServerAction::fail}});
    EXPECT_EQ(mClient.launchServer(), KoCv::eServerHostNotAvailable);
    EXPECT_EQ(mClient.serverApplication(), nullptr);
    kotest::resetModelServer();
    // Without this the record would still name the failed start, and the check for a new server
    // would pass without one.
    kotest::resetProcesses();
    EXPECT_EQ(mClient.launchServer(), KoCv::eOk);
    EXPECT_FALSE(kotest::lastProcessStart().applicationName.empty()) << "a new server was started";
    EXPECT_NE(mClient.serverProcessHandle(), nullptr);
}

struct FailureCase {
    const char* name;
    std::vector<ServerFault> faults;
    bool installed;
    bool prepare;
    // Expected twice, as the return value of the connect and as the status in its error record.
    KoCv::ErrorStatus status;
    // The position stored in the error record. It tells apart steps that fail with the same
    // status.
    std::int32_t line;
};

class ConnectFailureTest : public ServerFixture,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConnectFailureTest, RecordsWhereItFailed) {
    const FailureCase& c = GetParam();
    kotest::setServerFaults(c.faults);
    if (!c.installed)
        kotest::setBriskenInteroperabilityPath(KoString());
    EXPECT_EQ(mClient.connectDrawingManager(manifest(), false, c.prepare), c.status);
    // Exactly one record is expected, so a failed launch inside the connect must not add one of
    // its own.
    const std::vector<Record> expected{{c.status, "BrkDrawingMgrBase", c.line}};
    EXPECT_EQ(errors(), expected);
}

// The first three cases fail in the launch and share position 94, whether nothing could be
// started, the server ended at once or the id exchange failed. At 107 the server runs but gives no
// drawing manager, and 128 is reached only with prepare set. launchServer alone reports a failed
// id exchange as eServerHostNotAvailable, which the connect turns into
// eDrawingViewServerLoadFailed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectFailureTest,
    ::testing::Values(
        FailureCase{"NoInstallFolder", {}, false, false, KoCv::eDrawingViewServerLoadFailed, 94},
        FailureCase{"ServerNeverRegisters",
                    {{ServerInterface::startup, 0, 1, ServerAction::exit}},
                    true,
                    false,
                    KoCv::eDrawingViewServerLoadFailed,
                    94},
        FailureCase{"ProcessIdExchangeFails",
                    {{ServerInterface::application, 11, 1, ServerAction::fail}},
                    true,
                    false,
                    KoCv::eDrawingViewServerLoadFailed,
                    94},
        FailureCase{"NoDrawingViewServer",
                    {{ServerInterface::application, 7, 1, ServerAction::fail}},
                    true,
                    false,
                    KoCv::eDrawingViewServerLoadFailed,
                    107},
        FailureCase{"PrepareFails",
                    {{ServerInterface::drawingManager, 69, 1, ServerAction::fail}},
                    true,
                    true,
                    KoCv::eDrawingManagerUnavailable,
                    128}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, MissingProgramIsNotAServer) {
    // The install folder itself stays in place, unlike in the case without an install path, so the
    // launch gets as far as looking for the program.
    std::filesystem::remove(mInstall / "Bin" / "KoBkServerHost");
    EXPECT_EQ(mClient.launchServer(), KoCv::eServerHostNotAvailable);
    EXPECT_EQ(mClient.ensureServerReady(true), KoCv::eBriskenServerNotAvailable);
}

} // namespace

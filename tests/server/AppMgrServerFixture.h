#pragma once
// The server application manager against the stand-in model server: the
// server install folder (ServerInstall.h), the host's drawing events
// forwarded to the current manager, and every stand-in reset around each
// test; nothing the manager keeps for the process (a pending project) passes
// from one test to the next.

#include "ServerInstall.h"
#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "support/PlatformFixture.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEditor.h"
#include "kocore/KoEditorReactor.h"
#include "kocore/KoInteropPath.h"
#include "kodb/KoDbDatabase.h"
#include "modelserver/testing.h"
#include "shell/KoCvErrorList.h"
#include "win/Com.h"
#include "win/Process.h"
#include "win/Sync.h"
#include "win/Utf16.h"
#include "win/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

// What the module's editor reactor does with the drawing events.
class ForwardingEditorReactor : public KoEditorReactor {
public:
    void dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName) override {
        KoCvBrkAppMgr::instance().dwgFileOpened(database, fileName);
    }
    void databaseToBeDestroyed(KoDbDatabase* database) override {
        KoCvBrkAppMgr::instance().databaseToBeDestroyed(database);
    }
    void beginSave(KoDbDatabase* database, const wchar_t* fileName) override {
        KoCvBrkAppMgr::instance().beginSave(database, fileName);
    }
};

class AppMgrServerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        kotest::setObjectNamespace(std::to_string(::getpid()) + "_" + std::to_string(++sCounter));
        mInstall = kotest::makeServerInstall();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        koedEditor()->addReactor(&mReactor);
        KoCv::errorStack().clear();
    }

    void TearDown() override {
        KoApDocManager* documents = koDocManagerPtr();
        while (documents->curDocument())
            documents->closeDocument(documents->curDocument());
        const HANDLE server = openServer();
        KoCvBrkAppMgr::msServerMgr.uninitialize();
        manager().projMgr().setBrkProjectToBeActive(KoString());
        if (server) {
            if (WaitForSingleObject(server, 10000) != WAIT_OBJECT_0)
                TerminateProcess(server, 1);
            CloseHandle(server);
        }
        kotest::removeObjectNamespace();
        CoUninitialize();
        std::filesystem::remove_all(mInstall);
        PlatformTest::TearDown();
    }

    static KoCvBrkAppMgr& manager() { return KoCvBrkAppMgr::msServerMgr; }

    // A handle of the test's own to the server process (null when none).
    static HANDLE openServer() {
        BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient();
        const HANDLE held = client ? client->serverProcessHandle() : nullptr;
        return held ? OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetProcessId(held)) : nullptr;
    }

    // Kills the server and waits until it is gone.
    static void killServer() {
        const HANDLE server = openServer();
        ASSERT_NE(server, nullptr);
        TerminateProcess(server, 9);
        ASSERT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0);
        CloseHandle(server);
    }

    // {code, file, line} of each record: the file names compare by text.
    using Record = std::tuple<int, std::string, int>;
    static std::vector<Record> errorRecords() {
        std::vector<Record> out;
        for (const KoCv::ErrorRecord& r : KoCv::errorStack().records())
            out.emplace_back(r.code, r.sourceFile ? r.sourceFile : "", r.line);
        return out;
    }

    static bool hasRecord(KoCv::ErrorStatus code, const char* file, int line) {
        for (const KoCv::ErrorRecord& r : KoCv::errorStack().records())
            if (r.code == code && std::string(r.sourceFile) == file && r.line == line)
                return true;
        return false;
    }

    ForwardingEditorReactor mReactor;
    std::filesystem::path mInstall;
    static inline int sCounter = 0;
};

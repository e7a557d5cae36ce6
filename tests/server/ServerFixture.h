#pragma once
// Each test gets the server install folder (ServerInstall.h), a private
// object namespace and a clean client state.

#include "ServerInstall.h"
#include "server/BrkDrawingManagerCOM.h"

#include "modelserver/testing.h"
#include "shell/KoCvErrorList.h"
#include "win/Process.h"
#include "win/Sync.h"
#include "win/Utf16.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::setObjectNamespace(std::to_string(::getpid()) + "_" + std::to_string(++sCounter));
        mInstall = kotest::makeServerInstall();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        KoCv::errorStack().clear();
    }

    void TearDown() override {
        const HANDLE server = openServer();
        mClient.disconnect();
        if (server) {
            if (WaitForSingleObject(server, 10000) != WAIT_OBJECT_0)
                TerminateProcess(server, 1);
            CloseHandle(server);
        }
        kotest::resetModelServer();
        kotest::removeObjectNamespace();
        CoUninitialize();
        std::filesystem::remove_all(mInstall);
    }

    // A handle of the test's own to the server process (null when none).
    HANDLE openServer() {
        const HANDLE held = mClient.serverProcessHandle();
        return held ? OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetProcessId(held)) : nullptr;
    }

    KoString manifest() const {
        return KoString(win::fromUtf8((mInstall / "Bin" / "DlKoViewServer.dll.manifest").string()));
    }

    // {code, file, line} of each record: the file names compare by text.
    using Record = std::tuple<int, std::string, int>;
    static std::vector<Record> errors() {
        std::vector<Record> out;
        for (const KoCv::ErrorRecord& r : KoCv::errorStack().records())
            out.emplace_back(r.code, r.sourceFile, r.line);
        return out;
    }

    BrkDrawingManagerCOM mClient;
    std::filesystem::path mInstall;
    static inline int sCounter = 0;
};

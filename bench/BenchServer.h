#pragma once
// What the server benchmarks share: a private folder for the run, the model
// server installed there and reached through the module's COM client, and
// the physical reference they are measured against, a one-byte round trip
// over a local socket between two processes.

#include "server/BrkDrawingManagerCOM.h"

#include "kocore/KoInteropPath.h"
#include "win/Com.h"
#include "win/Library.h"
#include "win/Process.h"
#include "win/Sync.h"
#include "win/Utf16.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvbench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh folder (mode 0700) that is the run's temporary and home folder, so
// nothing the module or the server writes reaches the user's own files.
class PrivateRunFolder {
public:
    PrivateRunFolder() {
        const char* root = std::getenv("TMPDIR");
        std::string pattern =
            std::string(root && root[0] == '/' ? root : "/tmp") + "/korv-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        mPath = pattern;
        ::setenv("TMPDIR", pattern.c_str(), 1);
        ::setenv("HOME", pattern.c_str(), 1);
    }
    ~PrivateRunFolder() {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    PrivateRunFolder(const PrivateRunFolder&) = delete;
    PrivateRunFolder& operator=(const PrivateRunFolder&) = delete;
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// The stand-in server installed in the run's folder, with an object
// namespace of the run's own, and the module's COM client connected to it.
class ConnectedServer {
public:
    explicit ConnectedServer(const std::filesystem::path& folder) : mInstall(folder / "install") {
        kotest::setObjectNamespace("bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mInstall / "Bin");
        std::filesystem::create_symlink(std::filesystem::path(win::toUtf8(win::programFolder())) /
                                            "KoBkServerHost",
                                        mInstall / "Bin" / "KoBkServerHost");
        std::ofstream(mInstall / "Bin" / "DlKoViewServer.dll.manifest") << "<assembly/>";
        kotest::setBriskenInteroperabilityPath(KoString(win::fromUtf8(mInstall.string())));
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    ~ConnectedServer() {
        disconnect();
        kotest::removeObjectNamespace();
        CoUninitialize();
    }
    ConnectedServer(const ConnectedServer&) = delete;
    ConnectedServer& operator=(const ConnectedServer&) = delete;

    // Starts the server and takes its drawing manager into use.
    bool connect() { return mClient.connectDrawingManager(manifest(), false, true) == KoCv::eOk; }
    // Lets the server go and waits for it to end.
    void disconnect() {
        const HANDLE held = mClient.serverProcessHandle();
        const HANDLE server =
            held ? OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetProcessId(held)) : nullptr;
        mClient.disconnect();
        if (server) {
            if (WaitForSingleObject(server, 10000) != WAIT_OBJECT_0)
                TerminateProcess(server, 1);
            CloseHandle(server);
        }
    }

    BrkDrawingManagerCOM& client() { return mClient; }
    const std::filesystem::path& install() const { return mInstall; }

private:
    KoString manifest() const {
        return KoString(win::fromUtf8((mInstall / "Bin" / "DlKoViewServer.dll.manifest").string()));
    }

    std::filesystem::path mInstall;
    BrkDrawingManagerCOM mClient;
};

// A second process that answers every byte sent to it with the same byte:
// the least a call to another process on this machine can cost.
class SocketEcho {
public:
    SocketEcho() {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            std::abort();
        mChild = ::fork();
        if (mChild == 0) {
            ::close(pair[0]);
            char byte = 0;
            while (::read(pair[1], &byte, 1) == 1 && ::write(pair[1], &byte, 1) == 1) {
            }
            ::_exit(0);
        }
        ::close(pair[1]);
        mFd = pair[0];
    }
    ~SocketEcho() {
        ::close(mFd);
        ::waitpid(mChild, nullptr, 0);
    }
    SocketEcho(const SocketEcho&) = delete;
    SocketEcho& operator=(const SocketEcho&) = delete;

    bool roundTrip() {
        char byte = 1;
        return ::write(mFd, &byte, 1) == 1 && ::read(mFd, &byte, 1) == 1;
    }
    // Seconds for `count` round trips one after the other.
    double time(int count) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            if (!roundTrip())
                std::abort();
        return secondsSince(start);
    }

private:
    int mFd = -1;
    pid_t mChild = -1;
};

} // namespace korvbench

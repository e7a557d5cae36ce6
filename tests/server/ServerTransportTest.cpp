// The stand-in server's side of the transport against clients that misbehave,
// and what a server that died leaves behind.

#include "OperationsFixture.h"

#include "modelserver/Frames.h"
#include "modelserver/KoBkServerIds.h"
#include "modelserver/Wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

class ServerTransportTest : public OperationsFixture {
protected:
    // A raw connection to the server this process started; -1 when none.
    static int rawConnection() {
        const std::string link = modelserver::classEndpoint(
            win::objectNamespaceFolder(), CLSID_KoBkServerApplication, ::getpid());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        char resolved[PATH_MAX];
        if (!::realpath(link.c_str(), resolved) || std::strlen(resolved) >= sizeof address.sun_path)
            return -1;
        std::strcpy(address.sun_path, resolved);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static bool sendBytes(int fd, const std::vector<std::uint8_t>& bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // Whether the server closed the connection within 10 s.
    static bool closedByServer(int fd) {
        pollfd watch{fd, POLLIN, 0};
        char byte = 0;
        return ::poll(&watch, 1, 10000) == 1 && ::recv(fd, &byte, 1, 0) == 0;
    }

    static std::vector<std::uint8_t> frameHead(std::uint32_t bodyBytes) {
        std::vector<std::uint8_t> head(4);
        std::memcpy(head.data(), &bodyBytes, 4);
        return head;
    }
};

// A client that sends half a request and stops holds no one else up, and is
// let go once the frame's time is over.
TEST_F(ServerTransportTest, HalfAFrameDelaysNoOtherClientAndIsDroppedAtItsBound) {
    kotest::setServerFrameLimit(std::chrono::milliseconds(200));
    kotest::setTransportTimeout(std::chrono::milliseconds(5000));
    connect();
    const int stalled = rawConnection();
    ASSERT_GE(stalled, 0);
    std::vector<std::uint8_t> half = frameHead(100);
    half.resize(half.size() + 10, 0);
    ASSERT_TRUE(sendBytes(stalled, half));

    bool alive = false;
    EXPECT_EQ(mClient.isConnectionAlive(&alive, nullptr), S_OK) << "served beside the stalled one";
    EXPECT_TRUE(alive);
    EXPECT_TRUE(closedByServer(stalled));
    ::close(stalled);
    EXPECT_EQ(mClient.loadBriskenServerDlls(nullptr), S_OK);
}

TEST_F(ServerTransportTest, FrameAboveTheLimitIsRefusedBeforeItsBytes) {
    connect();
    const int greedy = rawConnection();
    ASSERT_GE(greedy, 0);
    ASSERT_TRUE(sendBytes(greedy, frameHead(modelserver::kMaxFrame + 1)));
    EXPECT_TRUE(closedByServer(greedy));
    ::close(greedy);

    // A request too short for its head is answered as bad data, and the
    // connection serves on.
    const int shortHead = rawConnection();
    ASSERT_GE(shortHead, 0);
    std::vector<std::uint8_t> request = frameHead(3);
    request.insert(request.end(), {1, 2, 3});
    ASSERT_TRUE(sendBytes(shortHead, request));
    std::vector<std::uint8_t> reply;
    ASSERT_TRUE(modelserver::receiveFrame(
        shortHead, reply, std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    HRESULT answered = S_OK;
    ASSERT_GE(reply.size(), sizeof answered);
    std::memcpy(&answered, reply.data(), sizeof answered);
    EXPECT_EQ(answered, modelserver::RPC_X_BAD_STUB_DATA);
    ::close(shortHead);
    EXPECT_EQ(mClient.loadBriskenServerDlls(nullptr), S_OK);
}

// A server killed outright leaves its socket and the shared memory it held;
// the next server of the namespace clears both away before it serves.
TEST_F(ServerTransportTest, WhatAKilledServerLeftIsRemovedByTheNext) {
    connect();
    makeDrawing(); // the server's shared memory for hidden-line blocks now exists
    ASSERT_GT(kotest::mappingSize(L"Local_BriskenCorvaneIPC"), 0);
    const HANDLE server = openServer();
    const std::string socket =
        win::objectNamespaceFolder() + "server-" + std::to_string(GetProcessId(server)) + ".sock";
    ASSERT_TRUE(std::filesystem::exists(socket));
    TerminateProcess(server, 9);
    ASSERT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0);
    CloseHandle(server);

    EXPECT_EQ(mClient.checkConnection(), KoCv::eBriskenOrServerNotAvailable);
    connect();
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_EQ(kotest::mappingSize(L"Local_BriskenCorvaneIPC"), -1)
        << "a block the dead server left must not reach the next one's reader";
}

} // namespace

/*
 * Runs a COM class as a server process on a Unix socket, answering all connections from one poll
 * loop. Bytes that arrive pass through a connection's FrameAssembler to serve, which has dispatch
 * call the object and then sends the reply. Objects given to a client are kept in one table under
 * numeric ids, each tied to the connection it was exported on, and dropping the connection
 * releases them. The loop ends when the last connection goes, when the watched client process
 * ends, or when nobody connects in time.
 */
#include "modelserver/LocalServer.h"

#include "modelserver/Frames.h"
#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"
#include "modelserver/Marshal.h"
#include "modelserver/Stubs.h"

#include "win/Process.h"
#include "win/Sync.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace modelserver {

namespace {

using Clock = std::chrono::steady_clock;

// Zero while no client process is known; the pidfd then stays at -1, an entry that poll ignores.
pid_t gClientPid = 0;
// A server nobody connects to ends instead of lingering.
constexpr int kFirstConnectionLimitMs = 60000;

// One client connection: its bytes are gathered as they come, and a frame
// begun must be whole within the bound, so a client that stops halfway is
// dropped instead of stalling the others.
struct ClientConnection {
    int fd = -1;
    FrameAssembler frames;
    // Has a meaning only while frames holds an unfinished frame.
    Clock::time_point frameDeadline{};
};

// A socket file of the folder whose server process is no longer running.
bool isDeadServerSocket(const std::string& name) {
    long pid = 0;
    char tail[8] = {};
    if (std::sscanf(name.c_str(), "server-%ld.sock%7s", &pid, tail) != 1 || pid <= 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself contain some, so the last one is
    // sought. The state letter is two characters further on; Z is a process that has ended but was
    // not yet waited for. A missing stat file leaves the text empty and counts as dead.
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// What servers that died left in the folder: their sockets, the class
// registrations that point at nothing, and named objects no one holds.
void removeDeadServersLeftovers(const std::string& folder) {
    win::removeStaleObjects();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Paths are gathered first and unlinked after the directory is closed, so the listing does not
    // change while it is read.
    std::vector<std::string> dead;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat target {};
        if (isDeadServerSocket(name) ||
            (name.starts_with("class-") && ::stat((folder + name).c_str(), &target) != 0))
            dead.push_back(folder + name);
    }
    ::closedir(dir);
    for (const std::string& path : dead)
        ::unlink(path.c_str());
}

// What an id given to a client stands for. The connection is the descriptor that may use the id;
// other connections can only attach to it and receive an id of their own.
struct Export {
    IUnknown* object; // one reference, as the interface iid
    IID iid;
    int connection;
};

// Holds the state of one server run. Calls are answered one after another on the thread that
// entered run, so the members need no lock.
class Server {
public:
    Server(REFCLSID clsid, const std::vector<kotest::ServerFault>& faults)
        : mClsid(clsid), mFaults(faults), mReplies(serverRepliesFromEnvironment()) {}

    int run();

private:
    // Made for a single call, it adds the calling connection to what a stub exports, as the stub
    // passes only the object and its interface id.
    class Mapper final : public ObjectMapper {
    public:
        Mapper(Server& server, int connection) : mServer(server), mConnection(connection) {}
        std::uint64_t exportObject(IUnknown* object, const IID& iid) override {
            return mServer.exportObject(object, iid, mConnection);
        }
        // Object arguments from the client are not supported: whatever id is sent, the result is
        // null.
        IUnknown* importObject(std::uint64_t, const IID&) override { return nullptr; }

    private:
        Server& mServer;
        int mConnection;
    };

    // Takes a reference of its own, so the caller still has to release the one it holds. Ids start
    // at 1 and are not reused, since 0 means no object in a reply and the class object in a
    // request. Exporting the same object twice gives two ids, each to be released separately.
    std::uint64_t exportObject(IUnknown* object, const IID& iid, int connection) {
        if (!object)
            return 0;
        object->AddRef();
        const std::uint64_t id = mNextId++;
        mExports[id] = Export{object, iid, connection};
        return id;
    }
    void dropConnection(int fd);
    // Reads what arrived on the connection and answers each whole request;
    // false when the connection is to be dropped.
    bool receive(ClientConnection& connection);
    bool serve(int fd, const std::vector<std::uint8_t>& frame);
    HRESULT dispatch(int fd, std::uint64_t id, std::uint16_t position, WireReader& in,
                     WireWriter& out);
    HRESULT exportQueried(IUnknown* source, WireReader& in, WireWriter& out, int fd);
    // Counts the call; answers its number.
    int applyFault(kotest::ServerInterface where, std::uint16_t position, bool* fail);
    [[noreturn]] void hang();

    CLSID mClsid;
    std::vector<kotest::ServerFault> mFaults;
    std::vector<kotest::ServerReply> mReplies;
    // Keyed by interface and position and shared by all connections, so a call number counts over
    // the whole run.
    std::map<std::pair<int, int>, int> mCallCounts;
    // A std::map keeps references to its entries valid on insertion; dispatch holds one while a
    // stub may export further objects.
    std::map<std::uint64_t, Export> mExports;
    std::uint64_t mNextId = 1;
    std::vector<ClientConnection> mConnections;
    // Bounds both the time to complete a begun request and, as a socket option, each blocked send
    // of a reply.
    std::chrono::milliseconds mFrameLimit = serverFrameLimitFromEnvironment();
    bool mCallLog = serverCallLogFromEnvironment();
};

void Server::hang() {
    // Answers nothing more; ends with its client so no test leaves it behind.
    const int pidfd = gClientPid ? static_cast<int>(::syscall(SYS_pidfd_open, gClientPid, 0)) : -1;
    // A pidfd becomes readable when its process ends, so no timer is needed. Without one the loop
    // only pauses, and a signal has to end the server.
    for (;;) {
        pollfd watch{pidfd, POLLIN, 0};
        if (pidfd >= 0 && ::poll(&watch, 1, -1) > 0)
            ::_exit(0);
        ::pause();
    }
}

// Counting starts at 1: a fault whose call is 2 strikes the second call of that method, whichever
// connection makes it.
int Server::applyFault(kotest::ServerInterface where, std::uint16_t position, bool* fail) {
    const int count = ++mCallCounts[{static_cast<int>(where), position}];
    for (const kotest::ServerFault& fault : mFaults) {
        if (fault.where != where || fault.position != position || fault.call != count)
            continue;
        switch (fault.action) {
        case kotest::ServerAction::fail:
            *fail = true;
            // Leaves only the switch, so a later entry for the same call still takes effect.
            break;
        // Ends without running destructors or the clean-up in run; the socket file stays until a
        // later server sweeps the folder.
        case kotest::ServerAction::exit:
            ::_exit(3);
        case kotest::ServerAction::hang:
            hang();
        case kotest::ServerAction::crash:
            std::abort();
        }
    }
    return count;
}

HRESULT Server::exportQueried(IUnknown* source, WireReader& in, WireWriter& out, int fd) {
    const IID iid = in.guid();
    if (in.failed() || !in.atEnd())
        return RPC_X_BAD_STUB_DATA;
    void* queried = nullptr;
    const HRESULT hr = source ? source->QueryInterface(iid, &queried) : E_NOINTERFACE;
    auto* object = static_cast<IUnknown*>(queried);
    out.pod<std::uint64_t>(SUCCEEDED(hr) ? exportObject(object, iid, fd) : 0);
    // The table took its own reference, so the one from QueryInterface is given back here.
    if (object)
        object->Release();
    return hr;
}

// Resolves the id, then goes by position for the calls common to all objects and by the exported
// interface id for the rest. Querying, attaching and releasing are settled before applyFault and
// are therefore not counted.
HRESULT Server::dispatch(int fd, std::uint64_t id, std::uint16_t position, WireReader& in,
                         WireWriter& out) {
    if (id == 0) {
        IUnknown* classObject = nullptr;
        const HRESULT hr = CoGetClassObject(mClsid, CLSCTX_LOCAL_SERVER, nullptr, IUnknown::kIid,
                                            reinterpret_cast<void**>(&classObject));
        if (FAILED(hr) || position != kQueryInterface) {
            out.pod<std::uint64_t>(0);
            return FAILED(hr) ? hr : E_INVALIDARG;
        }
        const HRESULT queried = exportQueried(classObject, in, out, fd);
        classObject->Release();
        return queried;
    }
    auto it = mExports.find(id);
    // An id works only on its own connection. Attaching is the exception: it exports the object
    // again under a new id for the asking connection and leaves the first entry as it was.
    if (it == mExports.end() || (position != kAttach && it->second.connection != fd)) {
        out.pod<std::uint64_t>(0);
        return RPC_X_BAD_STUB_DATA;
    }
    Export& target = it->second;
    if (position == kQueryInterface || position == kAttach)
        return exportQueried(target.object, in, out, fd);
    if (position == kRelease) {
        target.object->Release();
        mExports.erase(it);
        return S_OK;
    }
    Mapper mapper(*this, fd);
    if (target.iid == IClassFactory::kIid) {
        auto* factory = static_cast<IClassFactory*>(target.object);
        // Position 3 is CreateInstance, handled by hand because the type of its result depends on
        // the interface id in the request. Position 4 goes through the general stub.
        if (position != 3)
            return position == 4 ? invokeStub(factory, &IClassFactory::LockServer, in, out, mapper)
                                 : E_NOTIMPL;
        const IID iid = in.guid();
        if (in.failed() || !in.atEnd())
            return RPC_X_BAD_STUB_DATA;
        void* created = nullptr;
        const HRESULT hr = factory->CreateInstance(nullptr, iid, &created);
        auto* object = static_cast<IUnknown*>(created);
        out.pod<std::uint64_t>(SUCCEEDED(hr) ? exportObject(object, iid, fd) : 0);
        if (object)
            object->Release();
        return hr;
    }
    bool fail = false;
    if (target.iid == IKoBkServerApplication::kIid) {
        const int call = applyFault(kotest::ServerInterface::application, position, &fail);
        StubScript script("app", position, call, mReplies, mCallLog);
        return fail ? E_FAIL
                    : dispatchApplication(static_cast<IKoBkServerApplication*>(target.object),
                                          position, in, out, mapper, &script);
    }
    if (target.iid == IKoBkDrawingManager::kIid) {
        const int call = applyFault(kotest::ServerInterface::drawingManager, position, &fail);
        StubScript script("dm", position, call, mReplies, mCallLog);
        return fail ? E_FAIL
                    : dispatchDrawingManager(static_cast<IKoBkDrawingManager*>(target.object),
                                             position, in, out, mapper, &script);
    }
    // Objects exported under another interface id, such as that of IUnknown, can only be queried,
    // attached to and released.
    return E_NOTIMPL;
}

// The reply is written as its frame: length, HRESULT, then the values.
bool Server::serve(int fd, const std::vector<std::uint8_t>& frame) {
    constexpr std::size_t kResultAt = sizeof(std::uint32_t);
    const auto begin = [](WireWriter& reply) {
        beginFrame(reply);
        reply.pod<HRESULT>(S_OK);
    };
    RequestHead head;
    WireWriter reply;
    begin(reply);
    HRESULT hr = RPC_X_BAD_STUB_DATA;
    if (readRequestHead(frame, head)) {
        WireReader in(frame.data() + kRequestHeadBytes, frame.size() - kRequestHeadBytes);
        try {
            hr = dispatch(fd, head.objectId, head.position, in, reply);
        } catch (...) {
            hr = E_UNEXPECTED;
            // The call may have written some values before it threw. A fresh writer discards them,
            // and the reply carries the error alone.
            reply = WireWriter();
            begin(reply);
        }
    }
    // The result is known only after the values are written, so it replaces the S_OK put in as a
    // placeholder. A request too short for a head is answered with RPC_X_BAD_STUB_DATA in this
    // way.
    reply.overwrite(kResultAt, &hr, sizeof hr);
    return sendFrame(fd, reply);
}

bool Server::receive(ClientConnection& connection) {
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0)
            return false; // closed by the client, or broken
        const bool drained = static_cast<std::size_t>(got) < sizeof chunk;
        // Must be read before append, which makes the connection pending. An unfinished frame
        // keeps its first deadline, so a client cannot extend it by sending a byte now and then.
        const bool wasPending = connection.frames.pending();
        connection.frames.append(chunk, static_cast<std::size_t>(got));
        if (!wasPending)
            connection.frameDeadline = Clock::now() + mFrameLimit;
        std::vector<std::uint8_t> frame;
        for (FrameAssembler::Result result;
             (result = connection.frames.next(frame)) != FrameAssembler::Result::incomplete;) {
            if (result == FrameAssembler::Result::malformed || !serve(connection.fd, frame))
                return false;
            // The next frame's time starts with its first byte.
            connection.frameDeadline = Clock::now() + mFrameLimit;
        }
        // A read that did not fill the chunk took all there was; bytes that
        // come later wake the poll again.
        if (drained)
            break;
    }
    return true;
}

// Exports go before the descriptor is closed, because the kernel may give the same number to the
// next connection. The descriptor is passed by value, as the element it was read from is erased
// here.
void Server::dropConnection(int fd) {
    for (auto it = mExports.begin(); it != mExports.end();) {
        if (it->second.connection == fd) {
            it->second.object->Release();
            it = mExports.erase(it);
        } else {
            ++it;
        }
    }
    ::close(fd);
    std::erase_if(mConnections, [fd](const ClientConnection& c) { return c.fd == fd; });
}

// Returns 2 when the socket or its registration cannot be set up, and 0 once the loop has ended.
int Server::run() {
    const std::string folder = win::objectNamespaceFolder();
    if (folder.empty())
        return 2;
    removeDeadServersLeftovers(folder);
    const std::string own = folder + "server-" + std::to_string(::getpid()) + ".sock";
    const std::string registration = classEndpoint(folder, mClsid, ::getppid());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, as the copy needs room for the terminating zero.
    if (listener < 0 || own.size() >= sizeof address.sun_path)
        return 2;
    // A file left by an earlier process with the same pid would make bind fail. The sweep keeps
    // it, since that pid is now this running process, so it is unlinked here.
    std::strcpy(address.sun_path, own.c_str());
    ::unlink(own.c_str());
    // The socket listens before the registration is made, so whoever follows the link can connect
    // at once.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0)
        return 2;
    // The process that started this server reaches it through its own
    // registration; a newer server it starts takes that over.
    const std::string link = own + ".link";
    ::unlink(link.c_str());
    // A symlink cannot replace an existing name, but rename can, and in one step. Clients see
    // either the old registration or the new one.
    if (::symlink(own.c_str(), link.c_str()) != 0 ||
        ::rename(link.c_str(), registration.c_str()) != 0)
        return 2;
    win::signalInputIdle();

    // A limit of 2500 ms becomes 2 s and 500000 µs.
    const timeval sendLimit{static_cast<time_t>(mFrameLimit.count() / 1000),
                            static_cast<suseconds_t>((mFrameLimit.count() % 1000) * 1000)};
    bool served = false;
    int clientPidfd = -1;
    for (;;) {
        if (gClientPid && clientPidfd < 0)
            clientPidfd = static_cast<int>(::syscall(SYS_pidfd_open, gClientPid, 0));
        // Slots 0 and 1 are fixed and connections start at slot 2, on which the loop further down
        // relies.
        std::vector<pollfd> watch{{listener, POLLIN, 0}, {clientPidfd, POLLIN, 0}};
        auto wake = Clock::time_point::max();
        for (const ClientConnection& connection : mConnections) {
            watch.push_back({connection.fd, POLLIN, 0});
            if (connection.frames.pending())
                wake = std::min(wake, connection.frameDeadline);
        }
        int timeout = served ? -1 : kFirstConnectionLimitMs;
        if (wake != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
            // The cast drops fractions: with 3.7 ms left it gives 3, and the added 1 makes poll
            // wait 4 ms, so it wakes after the deadline instead of spinning just before it. A
            // deadline already past gives 0.
            timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, 1 << 30));
        }
        const int ready = ::poll(watch.data(), watch.size(), timeout);
        if ((ready == 0 && !served) || (watch[1].revents & POLLIN))
            break; // nobody came, or the client ended
        if (ready < 0)
            continue;
        if (watch[0].revents & POLLIN) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
                // The new connection is not in watch and is first read on the next pass. Since it
                // is added before others are dropped, the server stays up when one client arrives
                // as the last one leaves.
                mConnections.push_back({fd, {}, {}});
                served = true;
            }
        }
        std::vector<int> dropped;
        const auto now = Clock::now();
        for (std::size_t i = 2; i < watch.size(); ++i) {
            // Looked up by descriptor, because the vector may have moved its elements when a
            // connection was added.
            auto connection = std::find_if(mConnections.begin(), mConnections.end(),
                                           [&](const auto& c) { return c.fd == watch[i].fd; });
            if (connection == mConnections.end())
                continue;
            // Hang-ups and errors also set revents, and the read in receive then reports them. The
            // deadline is tested after reading, so a frame completed in this pass is still
            // accepted.
            if ((watch[i].revents && !receive(*connection)) ||
                (connection->frames.pending() && connection->frameDeadline <= now))
                dropped.push_back(connection->fd);
        }
        for (int fd : dropped)
            dropConnection(fd);
        if (served && mConnections.empty())
            break;
    }
    while (!mConnections.empty())
        dropConnection(mConnections.back().fd);
    ::close(listener);
    ::unlink(own.c_str());
    // readlink adds no terminating zero; the cleared array and the byte held back supply it.
    char target[4096] = {};
    // If a newer server has taken over the registration, the link names that server's socket and
    // is left in place.
    if (::readlink(registration.c_str(), target, sizeof target - 1) > 0 && own == target)
        ::unlink(registration.c_str());
    return 0;
}

} // namespace

// An exception that escapes run becomes the same result as a failed set-up.
int runLocalServer(REFCLSID clsid, const std::vector<kotest::ServerFault>& faults) {
    try {
        Server server(clsid, faults);
        return server.run();
    } catch (...) {
        return 2;
    }
}

// Takes effect on the loop's next pass. Once the loop has opened a pidfd it keeps watching that
// process, even if another pid is set later.
void watchClientProcess(pid_t pid) {
    gClientPid = pid;
}

} // namespace modelserver

#include "modelserver/LocalServer.h"

#include "modelserver/Frames.h"
#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"
#include "modelserver/Marshal.h"

#include "win/Process.h"
#include "win/Sync.h"

#include <cstdlib>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace modelserver {

namespace {

pid_t gClientPid = 0;
// A server nobody connects to ends instead of lingering.
constexpr int kFirstConnectionLimitMs = 60000;

struct Export {
    IUnknown* object; // one reference, as the interface iid
    IID iid;
    int connection;
};

class Server {
public:
    Server(REFCLSID clsid, const std::vector<kotest::ServerFault>& faults)
        : mClsid(clsid), mFaults(faults), mReplies(serverRepliesFromEnvironment()) {}

    int run();

private:
    class Mapper final : public ObjectMapper {
    public:
        Mapper(Server& server, int connection) : mServer(server), mConnection(connection) {}
        std::uint64_t exportObject(IUnknown* object, const IID& iid) override {
            return mServer.exportObject(object, iid, mConnection);
        }
        IUnknown* importObject(std::uint64_t, const IID&) override { return nullptr; }

    private:
        Server& mServer;
        int mConnection;
    };

    std::uint64_t exportObject(IUnknown* object, const IID& iid, int connection) {
        if (!object)
            return 0;
        object->AddRef();
        const std::uint64_t id = mNextId++;
        mExports[id] = Export{object, iid, connection};
        return id;
    }
    void dropConnection(int fd);
    bool serve(int fd);
    HRESULT dispatch(int fd, std::uint64_t id, std::uint16_t position, WireReader& in,
                     WireWriter& out);
    HRESULT exportQueried(IUnknown* source, WireReader& in, WireWriter& out, int fd);
    // Counts the call; answers its number.
    int applyFault(kotest::ServerInterface where, std::uint16_t position, bool* fail);
    [[noreturn]] void hang();

    CLSID mClsid;
    std::vector<kotest::ServerFault> mFaults;
    std::vector<kotest::ServerReply> mReplies;
    std::map<std::pair<int, int>, int> mCallCounts;
    std::map<std::uint64_t, Export> mExports;
    std::uint64_t mNextId = 1;
    std::vector<int> mConnections;
};

HRESULT dispatchApplication(IKoBkServerApplication* app, std::uint16_t position, WireReader& in,
                            WireWriter& out, ObjectMapper& mapper, StubScript& script) {
    using I = IKoBkServerApplication;
    switch (position) {
    case 7:
        return invokeStub(app, &I::createDrawingManager, in, out, mapper, &script);
    case 8:
        return invokeStub(app, &I::getInstallFolder, in, out, mapper, &script);
    case 9:
        return invokeStub(app, &I::ensureReady, in, out, mapper, &script);
    case 10:
        return invokeStub(app, &I::launch, in, out, mapper, &script);
    case 11:
        return invokeStub(app, &I::exchangeProcessIds, in, out, mapper, &script);
    case 12:
        return invokeStub(app, &I::getExpModelList, in, out, mapper, &script);
    case 13:
        return invokeStub(app, &I::getProjectCollection, in, out, mapper, &script);
    default:
        return E_NOTIMPL;
    }
}

HRESULT dispatchDrawingManager(IKoBkDrawingManager* manager, std::uint16_t position, WireReader& in,
                               WireWriter& out, ObjectMapper& mapper, StubScript& script) {
    switch (position) {
#define KOBK_STUB_CASE(pos, name, params, args)                                                    \
    case pos:                                                                                      \
        return invokeStub(manager, &IKoBkDrawingManager::name, in, out, mapper, &script);
        KOBK_DRAWING_MANAGER_METHODS(KOBK_STUB_CASE)
#undef KOBK_STUB_CASE
    default:
        return E_NOTIMPL;
    }
}

void Server::hang() {
    // Answers nothing more; ends with its client so no test leaves it behind.
    const int pidfd = gClientPid ? static_cast<int>(::syscall(SYS_pidfd_open, gClientPid, 0)) : -1;
    for (;;) {
        pollfd watch{pidfd, POLLIN, 0};
        if (pidfd >= 0 && ::poll(&watch, 1, -1) > 0)
            ::_exit(0);
        ::pause();
    }
}

int Server::applyFault(kotest::ServerInterface where, std::uint16_t position, bool* fail) {
    const int count = ++mCallCounts[{static_cast<int>(where), position}];
    for (const kotest::ServerFault& fault : mFaults) {
        if (fault.where != where || fault.position != position || fault.call != count)
            continue;
        switch (fault.action) {
        case kotest::ServerAction::fail:
            *fail = true;
            break;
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
    if (object)
        object->Release();
    return hr;
}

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
        StubScript script("app", position, call, mReplies);
        return fail ? E_FAIL
                    : dispatchApplication(static_cast<IKoBkServerApplication*>(target.object),
                                          position, in, out, mapper, script);
    }
    if (target.iid == IKoBkDrawingManager::kIid) {
        const int call = applyFault(kotest::ServerInterface::drawingManager, position, &fail);
        StubScript script("dm", position, call, mReplies);
        return fail ? E_FAIL
                    : dispatchDrawingManager(static_cast<IKoBkDrawingManager*>(target.object),
                                             position, in, out, mapper, script);
    }
    return E_NOTIMPL;
}

bool Server::serve(int fd) {
    std::vector<std::uint8_t> frame;
    if (!receiveFrame(fd, frame))
        return false;
    WireReader head(frame.data(), frame.size());
    const auto id = head.pod<std::uint64_t>();
    const auto position = head.pod<std::uint16_t>();
    constexpr std::size_t kHead = sizeof(std::uint64_t) + sizeof(std::uint16_t);
    WireWriter values;
    HRESULT hr = RPC_X_BAD_STUB_DATA;
    if (!head.failed()) {
        WireReader in(frame.data() + kHead, frame.size() - kHead);
        try {
            hr = dispatch(fd, id, position, in, values);
        } catch (...) {
            hr = E_UNEXPECTED;
            values = WireWriter();
        }
    }
    WireWriter reply;
    reply.pod(hr);
    reply.bytes(values.data().data(), values.data().size());
    return sendFrame(fd, reply.data());
}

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
    std::erase(mConnections, fd);
}

int Server::run() {
    const std::string folder = win::objectNamespaceFolder();
    if (folder.empty())
        return 2;
    const std::string own = folder + "server-" + std::to_string(::getpid()) + ".sock";
    const std::string registration = classEndpoint(folder, mClsid);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listener < 0 || own.size() >= sizeof address.sun_path)
        return 2;
    std::strcpy(address.sun_path, own.c_str());
    ::unlink(own.c_str());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0)
        return 2;
    // The newest server of the class takes the registration over.
    const std::string link = own + ".link";
    ::unlink(link.c_str());
    if (::symlink(own.c_str(), link.c_str()) != 0 ||
        ::rename(link.c_str(), registration.c_str()) != 0)
        return 2;
    win::signalInputIdle();

    bool served = false;
    int clientPidfd = -1;
    for (;;) {
        if (gClientPid && clientPidfd < 0)
            clientPidfd = static_cast<int>(::syscall(SYS_pidfd_open, gClientPid, 0));
        std::vector<pollfd> watch{{listener, POLLIN, 0}, {clientPidfd, POLLIN, 0}};
        for (int fd : mConnections)
            watch.push_back({fd, POLLIN, 0});
        const int ready = ::poll(watch.data(), watch.size(), served ? -1 : kFirstConnectionLimitMs);
        if (ready == 0 || (watch[1].revents & POLLIN))
            break; // nobody came, or the client ended
        if (ready < 0)
            continue;
        if (watch[0].revents & POLLIN) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                mConnections.push_back(fd);
                served = true;
            }
        }
        for (std::size_t i = 2; i < watch.size(); ++i)
            if (watch[i].revents && !serve(watch[i].fd))
                dropConnection(watch[i].fd);
        if (served && mConnections.empty())
            break;
    }
    while (!mConnections.empty())
        dropConnection(mConnections.back());
    ::close(listener);
    ::unlink(own.c_str());
    char target[4096] = {};
    if (::readlink(registration.c_str(), target, sizeof target - 1) > 0 && own == target)
        ::unlink(registration.c_str());
    return 0;
}

} // namespace

int runLocalServer(REFCLSID clsid, const std::vector<kotest::ServerFault>& faults) {
    try {
        Server server(clsid, faults);
        return server.run();
    } catch (...) {
        return 2;
    }
}

void watchClientProcess(pid_t pid) {
    gClientPid = pid;
}

} // namespace modelserver

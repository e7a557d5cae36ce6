/*
 * Carries COM calls from this process to a server process over a Unix socket. The connector
 * installed at load time opens a connection and imports the first proxy. A proxy method packs its
 * arguments behind an object id and a method position, and Connection::request sends the frame and
 * waits for the reply. Proxies share their connection and keep it alive, and one failed exchange
 * marks it broken for good. A proxy belongs to the thread that made it; ThreadMarshal gets another
 * thread its own connection and proxy.
 */
#include "modelserver/Connection.h"

#include "modelserver/Frames.h"
#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"
#include "modelserver/KoBkServerIds.h"
#include "modelserver/testing.h"

#include "win/Sync.h"

#include <algorithm>
#include <climits>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

const CLSID CLSID_KoBkServerApplication{
    0x4B6F426B, 0x5376, 0x7231, {0x9A, 0x41, 0x53, 0x72, 0x76, 0x48, 0x73, 0x74}};

namespace modelserver {

namespace {

std::mutex gTimeoutMutex;
const std::chrono::milliseconds kDefaultTimeout{60000};
std::chrono::milliseconds gTimeout = kDefaultTimeout;

std::chrono::milliseconds transportTimeout() {
    std::lock_guard lock(gTimeoutMutex);
    return gTimeout;
}

// Sending and the first wait for a reply block in the socket, within the
// time-out (at least a millisecond: zero would wait for ever).
void setSocketTimeouts(int fd, std::chrono::milliseconds timeout) {
    const long long ms = std::max<long long>(timeout.count(), 1);
    // 1500 ms becomes 1 s and 500000 microseconds; the second field must stay below one million.
    const timeval limit{static_cast<time_t>(ms / 1000),
                        static_cast<suseconds_t>((ms % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// A tear-off that lets CoGetInterfaceAndReleaseStream reach a proxy's server
// from another thread.
class ThreadMarshal final : public win::ComObject<IKoThreadMarshal> {
public:
    // mCore is a member of the owner, so the reference taken here keeps it alive as long as this
    // tear-off exists.
    ThreadMarshal(IUnknown* owner, ProxyCore& core) : mOwner(owner), mCore(core) {
        mOwner->AddRef();
    }
    HRESULT unmarshalForCurrentThread(REFIID iid, void** object) override {
        return mCore.unmarshalForCurrentThread(iid, object);
    }
    BOOL isConnected() override { return mCore.connected() ? TRUE : FALSE; }

private:
    ~ThreadMarshal() override { mOwner->Release(); }
    IUnknown* mOwner;
    ProxyCore& mCore;
};

class ClassFactoryProxy final : public Proxy<IClassFactory> {
public:
    using Proxy::Proxy;
    // A void** says nothing about its type, so this call goes through import, which builds the
    // proxy from iid. Aggregation is refused without asking the server.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return outer ? CLASS_E_NOAGGREGATION : mCore.createInstance(iid, object);
    }
    HRESULT LockServer(BOOL lock) override { return mCore.invoke(4, std::forward_as_tuple(lock)); }
};

class ApplicationProxy final : public Proxy<IKoBkServerApplication> {
public:
    using Proxy::Proxy;
    // The number tells the server which method is meant. It starts at 3 because IUnknown's three
    // methods take 0 to 2.
    HRESULT reserved3() override { return mCore.invoke(3, std::tuple<>()); }
    HRESULT reserved4() override { return mCore.invoke(4, std::tuple<>()); }
    HRESULT reserved5() override { return mCore.invoke(5, std::tuple<>()); }
    HRESULT reserved6() override { return mCore.invoke(6, std::tuple<>()); }
    HRESULT createDrawingManager(BSTR manifestPath, IUnknown** object) override {
        return mCore.invoke(7, std::forward_as_tuple(manifestPath, object));
    }
    HRESULT getInstallFolder(BSTR* folder) override {
        return mCore.invoke(8, std::forward_as_tuple(folder));
    }
    HRESULT ensureReady() override { return mCore.invoke(9, std::tuple<>()); }
    HRESULT launch() override { return mCore.invoke(10, std::tuple<>()); }
    HRESULT exchangeProcessIds(ULONG clientPid, ULONG* serverPid) override {
        return mCore.invoke(11, std::forward_as_tuple(clientPid, serverPid));
    }
    HRESULT getExpModelList(BSTR name, VARIANT* list) override {
        return mCore.invoke(12, std::forward_as_tuple(name, list));
    }
    HRESULT getProjectCollection(IUnknown** collection) override {
        return mCore.invoke(13, std::forward_as_tuple(collection));
    }
};

class DrawingManagerProxy final : public Proxy<IKoBkDrawingManager> {
public:
    using Proxy::Proxy;
// Each entry of the method list becomes one forwarding override; args brings its own parentheses
// and so forms the argument list of forward_as_tuple.
#define KOBK_PROXY_METHOD(position, name, params, args)                                            \
    HRESULT name params override {                                                                 \
        return mCore.invoke(position, std::forward_as_tuple args);                                 \
    }
    KOBK_DRAWING_MANAGER_METHODS(KOBK_PROXY_METHOD)
#undef KOBK_PROXY_METHOD
};

// Reaches the server that this process started, never one another process
// started: two hosts side by side each keep their own.
HRESULT connectLocalServer(REFCLSID clsid, REFIID iid, void** object) {
    const std::string folder = win::objectNamespaceFolder();
    if (folder.empty())
        return CO_E_SERVER_EXEC_FAILURE;
    HRESULT hr = S_OK;
    std::shared_ptr<Connection> connection =
        Connection::open(classEndpoint(folder, clsid, ::getpid()), &hr);
    if (!connection)
        return hr;
    // There is no proxy yet, so the request names object 0. On success the new proxy holds the
    // connection; on failure its last owner goes here and the socket closes.
    return connection->import(0, kQueryInterface, iid, object);
}

// The transport serves every process that loads this library.
const bool gConnectorInstalled = [] {
    win::setLocalServerConnector(&connectLocalServer);
    return true;
}();

} // namespace

// ---- connection ------------------------------------------------------------

std::shared_ptr<Connection> Connection::open(const std::string& endpoint, HRESULT* result) {
    *result = CO_E_SERVER_EXEC_FAILURE;
    char resolved[PATH_MAX];
    // The resolved path, not the link, is measured and kept, so a long link to a short path still
    // fits sun_path, and later connections go to the same socket.
    if (!::realpath(endpoint.c_str(), resolved))
        return nullptr;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(resolved) >= sizeof address.sun_path)
        return nullptr;
    std::strcpy(address.sun_path, resolved);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // Set before connect, which on Linux is bound by the send time-out as well.
    const auto timeout = transportTimeout();
    setSocketTimeouts(fd, timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    *result = S_OK;
    return std::shared_ptr<Connection>(new Connection(fd, resolved, timeout));
}

Connection::~Connection() {
    ::close(mFd);
}

WireWriter Connection::beginRequest(std::uint64_t objectId, std::uint16_t position) {
    WireWriter frame;
    beginFrame(frame);
    frame.pod(objectId);
    frame.pod(position);
    return frame;
}

HRESULT Connection::request(WireWriter& frame, std::vector<std::uint8_t>& reply) {
    const auto timeout = transportTimeout();
    // Held until the reply is in, so that two threads cannot interleave frames or take each
    // other's reply; it also guards mSocketTimeout.
    std::lock_guard lock(mMutex);
    if (timeout != mSocketTimeout) {
        setSocketTimeouts(mFd, timeout);
        mSocketTimeout = timeout;
    }
    // The whole reply within the bound, however slowly its bytes come.
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    // A connection already broken fails here without sending, and a reply too short for an HRESULT
    // counts as a failure. The shutdown below ends traffic but leaves closing to the destructor,
    // so the descriptor's number cannot be reused while this object lives.
    if (!mBroken && sendFrame(mFd, frame) && receiveFrame(mFd, reply, deadline) &&
        reply.size() >= sizeof(HRESULT))
        return S_OK;
    // A reply that never came may still come: the connection cannot be trusted again.
    mBroken = true;
    ::shutdown(mFd, SHUT_RDWR);
    return RPC_E_SERVER_UNAVAILABLE;
}

HRESULT Connection::import(std::uint64_t objectId, std::uint16_t position, const IID& iid,
                           void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    WireWriter out = beginRequest(objectId, position);
    out.guid(iid);
    std::vector<std::uint8_t> reply;
    const HRESULT sent = request(out, reply);
    if (FAILED(sent))
        return sent;
    // Both fields are read before the result is judged, so even a refusal must carry an id or it
    // counts as bad data.
    WireReader in(reply.data(), reply.size());
    const auto result = in.pod<HRESULT>();
    const auto id = in.pod<std::uint64_t>();
    if (in.failed())
        return RPC_X_BAD_STUB_DATA;
    if (FAILED(result))
        return result;
    *object = importObject(id, iid);
    // A success with id 0 has no object behind it and turns into E_NOINTERFACE.
    return *object ? result : E_NOINTERFACE;
}

std::uint64_t Connection::exportObject(IUnknown*, const IID&) {
    return 0; // the client hands no objects of its own to the server
}

IUnknown* Connection::importObject(std::uint64_t id, const IID& iid) {
    return id ? makeProxy(shared_from_this(), id, iid) : nullptr;
}

IUnknown* makeProxy(std::shared_ptr<Connection> connection, std::uint64_t id, const IID& iid) {
    // The proxy class must match iid, because callers use the resulting pointer as that interface.
    if (iid == IKoBkDrawingManager::kIid)
        return new DrawingManagerProxy(std::move(connection), id);
    if (iid == IKoBkServerApplication::kIid)
        return new ApplicationProxy(std::move(connection), id);
    if (iid == IClassFactory::kIid)
        return new ClassFactoryProxy(std::move(connection), id);
    return new Proxy<IUnknown>(std::move(connection), id);
}

// ---- proxies ---------------------------------------------------------------

ProxyCore::~ProxyCore() {
    // Tells the server to let go of its object. This waits for an answer, so a final Release can
    // block in the socket; a connection already broken fails at once.
    WireWriter release = Connection::beginRequest(mId, kRelease);
    std::vector<std::uint8_t> reply;
    mConnection->request(release, reply); // a dead server has let go already
}

HRESULT ProxyCore::queryRemote(const IID& iid, void** object) {
    if (std::this_thread::get_id() != mOwner)
        return RPC_E_WRONG_THREAD;
    return mConnection->import(mId, kQueryInterface, iid, object);
}

HRESULT ProxyCore::createInstance(const IID& iid, void** object) {
    if (std::this_thread::get_id() != mOwner)
        return RPC_E_WRONG_THREAD;
    return mConnection->import(mId, 3, iid, object);
}

HRESULT ProxyCore::unmarshalForCurrentThread(const IID& iid, void** object) {
    HRESULT hr = S_OK;
    // The calling thread gets its own connection to the same server, where kAttach asks for the
    // same object id. There is no owner check, because this call is meant to come from another
    // thread.
    std::shared_ptr<Connection> own = Connection::open(mConnection->endpoint(), &hr);
    if (!own)
        return RPC_E_SERVER_UNAVAILABLE;
    return own->import(mId, kAttach, iid, object);
}

template <class I>
HRESULT Proxy<I>::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Answered locally, without a round trip. An interface asked of the server comes back as a
    // separate proxy with its own count.
    if (iid == IUnknown::kIid || iid == I::kIid) {
        *object = static_cast<I*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IKoThreadMarshal::kIid) {
        *object = static_cast<IKoThreadMarshal*>(new ThreadMarshal(this, mCore));
        return S_OK;
    }
    return mCore.queryRemote(iid, object);
}

// QueryInterface is defined only in this file, so these lines make it available to other source
// files that use Proxy with the same interfaces.
template class Proxy<IUnknown>;
template class Proxy<IClassFactory>;
template class Proxy<IKoBkServerApplication>;
template class Proxy<IKoBkDrawingManager>;

} // namespace modelserver

namespace kotest {

// Open connections pick up the new value at their next request, which compares it with
// mSocketTimeout.
void setTransportTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(modelserver::gTimeoutMutex);
    modelserver::gTimeout = timeout;
}

} // namespace kotest

#pragma once
// The client side of the transport: one connection per apartment to one
// server process, and the proxies of that server's objects on it. A dead,
// hung or closed server makes every later call answer RPC_E_SERVER_UNAVAILABLE.

#include "modelserver/Marshal.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace modelserver {

class Connection final : public ObjectMapper, public std::enable_shared_from_this<Connection> {
public:
    // Connects to the server socket at the path (a registration link is resolved first).
    static std::shared_ptr<Connection> open(const std::string& endpoint, HRESULT* result);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A request's frame: its head, for the arguments to be written after it.
    static WireWriter beginRequest(std::uint64_t objectId, std::uint16_t position);
    // Sends the request and waits for its reply (HRESULT first).
    HRESULT request(WireWriter& frame, std::vector<std::uint8_t>& reply);
    // A new reference, on this connection, for an object of the server.
    HRESULT import(std::uint64_t objectId, std::uint16_t position, const IID& iid, void** object);
    const std::string& endpoint() const { return mEndpoint; }
    // False once a request found the server gone or silent.
    bool connected() const { return !mBroken; }

    std::uint64_t exportObject(IUnknown* object, const IID& iid) override;
    IUnknown* importObject(std::uint64_t id, const IID& iid) override;

private:
    Connection(int fd, std::string endpoint, std::chrono::milliseconds timeout)
        : mFd(fd), mSocketTimeout(timeout), mEndpoint(std::move(endpoint)) {}
    std::mutex mMutex;
    int mFd;
    // The socket's own time-outs, which bound the wait for a reply: set
    // again when the transport's time-out changed.
    std::chrono::milliseconds mSocketTimeout;
    std::atomic<bool> mBroken{false}; // read without the lock, while a request waits
    std::string mEndpoint;
};

// A new proxy (one reference) of the server object for the interface; proxies
// of unknown interfaces only answer QueryInterface.
IUnknown* makeProxy(std::shared_ptr<Connection> connection, std::uint64_t id, const IID& iid);

// What every proxy shares: its object, its connection and the apartment (the
// thread that made it), outside which calls answer RPC_E_WRONG_THREAD.
class ProxyCore {
public:
    ProxyCore(std::shared_ptr<Connection> connection, std::uint64_t id)
        : mConnection(std::move(connection)), mId(id), mOwner(std::this_thread::get_id()) {}
    ~ProxyCore();
    ProxyCore(const ProxyCore&) = delete;
    ProxyCore& operator=(const ProxyCore&) = delete;

    template <class... A>
    HRESULT invoke(std::uint16_t position, std::tuple<A&...> args) {
        if (std::this_thread::get_id() != mOwner)
            return RPC_E_WRONG_THREAD;
        try {
            WireWriter out = Connection::beginRequest(mId, position);
            std::apply([&](auto&... arg) { (putArgument(out, arg, *mConnection), ...); }, args);
            std::vector<std::uint8_t> reply;
            const HRESULT sent = mConnection->request(out, reply);
            if (FAILED(sent))
                return sent;
            WireReader in(reply.data(), reply.size());
            const auto result = in.pod<HRESULT>();
            const bool ok = std::apply(
                [&](auto&... arg) { return (readBack(in, arg, *mConnection) && ... && true); },
                args);
            return ok ? result : RPC_X_BAD_STUB_DATA;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT queryRemote(const IID& iid, void** object);
    HRESULT unmarshalForCurrentThread(const IID& iid, void** object);
    HRESULT createInstance(const IID& iid, void** object);
    bool connected() const { return mConnection->connected(); }
    ULONG addRef() { return ++mRefs; }
    ULONG release() { return --mRefs; }

private:
    std::shared_ptr<Connection> mConnection;
    std::uint64_t mId;
    std::thread::id mOwner;
    std::atomic<ULONG> mRefs{1};
};

// IUnknown for a proxy of interface I; other interfaces are asked of the server.
template <class I>
class Proxy : public I {
public:
    Proxy(std::shared_ptr<Connection> connection, std::uint64_t id)
        : mCore(std::move(connection), id) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return mCore.addRef(); }
    ULONG Release() override {
        const ULONG left = mCore.release();
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~Proxy() = default;
    ProxyCore mCore;
};

} // namespace modelserver

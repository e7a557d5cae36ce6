#pragma once
// COM objects and calls: IUnknown with reference counting, class factories,
// apartments and the inter-thread marshalling the module uses for worker threads.

#include "win/WinTypes.h"

#include <atomic>
#include <cstring>
#include <utility>

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);
inline constexpr HRESULT RPC_E_WRONG_THREAD = static_cast<HRESULT>(0x8001010Eu);
// A call that cannot reach its server (it died, hung past the transport's
// time-out or closed the connection): HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE).
inline constexpr HRESULT RPC_E_SERVER_UNAVAILABLE = static_cast<HRESULT>(0x800706BAu);

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

class IUnknown {
public:
    static constexpr IID kIid{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    static constexpr IID kIid{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The stream that carries a marshalled interface to another thread; opaque.
class IStream : public IUnknown {
public:
    static constexpr IID kIid{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

protected:
    ~IStream() = default;
};

// Implemented by proxies of objects in another process: gives the calling
// thread a proxy of its own for the same object, and tells whether the proxy
// still reaches its server.
class IKoThreadMarshal : public IUnknown {
public:
    static constexpr IID kIid{
        0x6B6F7731, 0x7468, 0x4D61, {0x72, 0x73, 0x68, 0x61, 0x6C, 0x00, 0x00, 0x01}};
    virtual HRESULT unmarshalForCurrentThread(REFIID iid, void** object) = 0;
    virtual BOOL isConnected() = 0;

protected:
    ~IKoThreadMarshal() = default;
};

HRESULT CoInitializeEx(void* reserved, DWORD coinit);
void CoUninitialize();
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid,
                         void** object);
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags,
                              DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoMarshalInterThreadInterfaceInStream(REFIID iid, IUnknown* object, IStream** stream);
HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, REFIID iid, void** object);
// FALSE once a proxy has lost its server (it died, or stopped answering within
// the transport's time-out); TRUE for objects of this process. Asks nothing
// of the server.
BOOL CoIsHandlerConnected(IUnknown* object);

namespace win {

bool comInitializedOnThisThread();

// Reaches class objects that live in another process (the transport of the
// model-server stand-in installs itself here).
using LocalServerConnector = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
void setLocalServerConnector(LocalServerConnector connector);

// Reference counting shared by the stand-in objects; Interface is the one
// interface the object answers besides IUnknown.
template <class Interface>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IUnknown::kIid || iid == Interface::kIid) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        const ULONG left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> mRefs{1};
};

// Owns one reference to an interface.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes a reference of its own.
    explicit ComPtr(T* object) : mObject(object) {
        if (mObject)
            mObject->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.mObject) {}
    ComPtr(ComPtr&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(mObject, other.mObject);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    // For out arguments: lets go of the current reference first.
    T** put() {
        reset();
        return &mObject;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (mObject)
            std::exchange(mObject, nullptr)->Release();
    }

private:
    T* mObject = nullptr;
};

} // namespace win

namespace kotest {
// Forgets every registered class object and the local-server connector stays.
void resetComRegistrations();
// Live marshalling streams (made and not yet consumed or released).
int liveMarshalStreams();
} // namespace kotest

/*
 * Keeps COM's bookkeeping for one process: an apartment and initialization count per thread, and a
 * table of class objects shared by the threads behind a mutex. A class lookup tries that table
 * first and falls back to the installed connector for local servers. Handing an interface to
 * another thread takes two calls: the first wraps a counted reference in a stream, the second
 * consumes the stream on the receiving thread. Lookup and both of those calls fail unless the
 * calling thread has run CoInitializeEx.
 */
#include "win/Com.h"

#include <mutex>
#include <vector>

namespace {

enum class Apartment { none, singleThreaded, multiThreaded };

struct ThreadCom {
    Apartment apartment = Apartment::none;
    int initCount = 0;
};
thread_local ThreadCom tThreadCom;

struct Registration {
    DWORD cookie;
    CLSID clsid;
    DWORD context;
    // Holds one reference, taken at registration and given up on revoke or reset.
    IUnknown* classObject;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registration> entries;
    DWORD nextCookie = 1;
    win::LocalServerConnector connector = nullptr;
};
Registry& registry() {
    static Registry instance;
    return instance;
}

std::atomic<int> gLiveStreams{0};

// Holds one reference to the marshalled object until it is unmarshalled or dropped.
class MarshalStream final : public win::ComObject<IStream> {
public:
    explicit MarshalStream(IUnknown* object) : mObject(object) {
        mObject->AddRef();
        ++gLiveStreams;
    }
    IUnknown* object() const { return mObject; }

private:
    ~MarshalStream() override {
        mObject->Release();
        --gLiveStreams;
    }
    IUnknown* mObject;
};

} // namespace

HRESULT CoInitializeEx(void*, DWORD coinit) {
    const Apartment wanted =
        (coinit & COINIT_APARTMENTTHREADED) ? Apartment::singleThreaded : Apartment::multiThreaded;
    // A thread keeps its first apartment until its count is back to zero. The refused call adds
    // nothing to the count, so it must not be paired with CoUninitialize.
    if (tThreadCom.initCount > 0 && tThreadCom.apartment != wanted)
        return RPC_E_CHANGED_MODE;
    tThreadCom.apartment = wanted;
    return tThreadCom.initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (tThreadCom.initCount > 0 && --tThreadCom.initCount == 0)
        tThreadCom.apartment = Apartment::none;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!win::comInitializedOnThisThread())
        return CO_E_NOTINITIALIZED;
    win::LocalServerConnector connector = nullptr;
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        // One shared context bit is enough: an entry registered with 0x4 answers a request for
        // 0x5. The lock stays held during QueryInterface, so that call must not come back into
        // this registry.
        for (const Registration& entry : reg.entries)
            if (entry.clsid == clsid && (entry.context & context))
                return entry.classObject->QueryInterface(iid, object);
        // Copied here and called after the lock is gone, so a connector may itself register or
        // look up classes.
        connector = reg.connector;
    }
    if ((context & CLSCTX_LOCAL_SERVER) && connector)
        return connector(clsid, iid, object);
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD,
                              DWORD* cookie) {
    if (!classObject || !cookie)
        return E_INVALIDARG;
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    classObject->AddRef();
    *cookie = reg.nextCookie++;
    reg.entries.push_back({*cookie, clsid, context, classObject});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    // Carried out of the locked block because the last Release may run a destructor that calls
    // back here, and the mutex is not recursive.
    IUnknown* revoked = nullptr;
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        for (auto it = reg.entries.begin(); it != reg.entries.end(); ++it) {
            if (it->cookie == cookie) {
                revoked = it->classObject;
                reg.entries.erase(it);
                break;
            }
        }
    }
    if (!revoked)
        return E_INVALIDARG;
    revoked->Release();
    return S_OK;
}

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID iid, IUnknown* object, IStream** stream) {
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    if (!object)
        return E_INVALIDARG;
    if (!win::comInitializedOnThisThread())
        return CO_E_NOTINITIALIZED;
    // The stream carries the interface asked for, as a real marshal would.
    IUnknown* typed = nullptr;
    const HRESULT hr = object->QueryInterface(iid, reinterpret_cast<void**>(&typed));
    if (FAILED(hr))
        return hr;
    *stream = new MarshalStream(typed);
    typed->Release();
    return S_OK;
}

// Once both pointers are known to be non-null, the stream is released on every path, failures
// included, so a caller can't retry with it.
HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!stream)
        return E_INVALIDARG;
    if (!win::comInitializedOnThisThread()) {
        stream->Release();
        return CO_E_NOTINITIALIZED;
    }
    IUnknown* source = static_cast<MarshalStream*>(stream)->object();
    IKoThreadMarshal* remote = nullptr;
    HRESULT hr;
    // A proxy makes a separate proxy for this thread; an object without that interface is handed
    // over directly.
    if (SUCCEEDED(
            source->QueryInterface(IKoThreadMarshal::kIid, reinterpret_cast<void**>(&remote)))) {
        hr = remote->unmarshalForCurrentThread(iid, object);
        remote->Release();
    } else {
        hr = source->QueryInterface(iid, object);
    }
    stream->Release();
    return hr;
}

BOOL CoIsHandlerConnected(IUnknown* object) {
    if (!object)
        return FALSE;
    IKoThreadMarshal* remote = nullptr;
    if (FAILED(object->QueryInterface(IKoThreadMarshal::kIid, reinterpret_cast<void**>(&remote))))
        return TRUE;
    const BOOL connected = remote->isConnected();
    remote->Release();
    return connected;
}

namespace win {

bool comInitializedOnThisThread() {
    return tThreadCom.initCount > 0;
}

void setLocalServerConnector(LocalServerConnector connector) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.connector = connector;
}

} // namespace win

namespace kotest {

void resetComRegistrations() {
    std::vector<Registration> dropped;
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        // Emptied in one swap, so the releases below run unlocked, as in CoRevokeClassObject.
        dropped.swap(reg.entries);
    }
    for (const Registration& entry : dropped)
        entry.classObject->Release();
}

int liveMarshalStreams() {
    return gLiveStreams.load();
}

} // namespace kotest

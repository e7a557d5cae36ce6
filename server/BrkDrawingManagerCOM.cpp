#include "server/BrkDrawingManagerCOM.h"

#include "server/KoCvActCtxGuard.h"
#include "server/KoCvScopedActCtx.h"
#include "server/KoCvServerPaths.h"

#include "modelserver/KoBkServerIds.h"

#include "shell/KoCvErrorList.h"

#include "win/Process.h"
#include "win/Sync.h"

#include <map>
#include <mutex>

namespace {

constexpr const char* kRecordFile = "BrkDrawingMgrBase";
constexpr DWORD kInputIdleWaitMs = 30000;

struct ClientState {
    IKoBkServerApplication* application = nullptr;
    IKoBkDrawingManager* drawingManager = nullptr;
    HANDLE process = nullptr;
    // Counts the servers launched; ids a server gave mean nothing to the next.
    std::uint64_t serverInstance = 0;
    // Worker threads insert their first proxy; the lock keeps two workers apart.
    std::mutex proxyMutex;
    std::map<std::uint64_t, IKoBkDrawingManager*> proxies;
};

// Lives for the process.
ClientState& state() {
    static ClientState* instance = new ClientState;
    return *instance;
}

// A thread cookie: the marshalled stream until a worker takes its proxy. The
// cookie is this token rather than the stream, whose memory is freed when the
// worker unmarshals it and may come back as the next job's stream while the
// first cookie is still held; a token lives until its release.
struct CookieToken {
    IStream* stream = nullptr;
};

std::uint64_t cookieKey(void* cookie) {
    return reinterpret_cast<std::uintptr_t>(cookie);
}

class ScopedBstr {
public:
    explicit ScopedBstr(const KoString& text) : mText(text.toBstr()) {}
    ~ScopedBstr() { SysFreeString(mText); }
    ScopedBstr(const ScopedBstr&) = delete;
    ScopedBstr& operator=(const ScopedBstr&) = delete;
    BSTR get() const { return mText; }

private:
    BSTR mText;
};

void releaseDrawingManager() {
    if (IKoBkDrawingManager* manager = std::exchange(state().drawingManager, nullptr))
        manager->Release();
}

// A server process just started: unless the launch takes it into use, it is
// ended when the launch gives up on it, so none is left running unreachable.
class StartedServer {
public:
    explicit StartedServer(const PROCESS_INFORMATION& started) : mStarted(started) {}
    ~StartedServer() {
        if (!mKept)
            TerminateProcess(mStarted.hProcess, 1);
        CloseHandle(mStarted.hProcess);
        CloseHandle(mStarted.hThread);
    }
    StartedServer(const StartedServer&) = delete;
    StartedServer& operator=(const StartedServer&) = delete;
    DWORD processId() const { return mStarted.dwProcessId; }
    void keep() { mKept = true; }

private:
    PROCESS_INFORMATION mStarted;
    bool mKept = false;
};

// Whether every interface held still reaches the server: one that did not
// answer within the transport's bound has lost it for good.
bool connectionsIntact() {
    ClientState& s = state();
    if (s.drawingManager && !CoIsHandlerConnected(s.drawingManager))
        return false;
    if (s.application && !CoIsHandlerConnected(s.application))
        return false;
    std::lock_guard lock(s.proxyMutex);
    for (const auto& entry : s.proxies)
        if (entry.second && !CoIsHandlerConnected(entry.second))
            return false;
    return true;
}

// A server that runs but no longer answers is gone all the same: it is ended,
// so that it neither holds the user's work nor outlives the host.
void endServer(HANDLE process) {
    if (const HANDLE ending = OpenProcess(PROCESS_TERMINATE, FALSE, GetProcessId(process))) {
        TerminateProcess(ending, 1);
        CloseHandle(ending);
    }
}

} // namespace

KoCv::ErrorStatus BrkDrawingManagerCOM::launchServer() {
    ClientState& s = state();
    if (s.application)
        return KoCv::eOk;
    const KoString install = KoCvServerPaths::installFolder();
    if (install.isEmpty())
        return KoCv::eServerHostNotAvailable;
    const KoString folder = KoCvServerPaths::serverFolder(install);
    const KoString executable = KoCvServerPaths::serverExecutable(install);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    // Released after the started server is ended, so no release waits on a
    // server that hangs.
    win::ComPtr<IKoBkServerApplication> application;
    if (!CreateProcessW(executable.kwsz(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                        folder.kwsz(), &startup, &started))
        return KoCv::eServerHostNotAvailable;
    StartedServer server(started);
    WaitForInputIdle(started.hProcess, kInputIdleWaitMs);

    {
        ACTCTXW description{};
        description.cbSize = sizeof description;
        description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        description.lpSource = executable.kwsz();
        description.lpResourceName = MAKEINTRESOURCEW(1);
        KoCvScopedActCtx context(description);
        win::ComPtr<IClassFactory> factory;
        if (SUCCEEDED(CoGetClassObject(CLSID_KoBkServerApplication, CLSCTX_LOCAL_SERVER, nullptr,
                                       IClassFactory::kIid, factory.putVoid())))
            factory->CreateInstance(nullptr, IKoBkServerApplication::kIid, application.putVoid());
    }
    if (!application)
        return KoCv::eServerHostNotAvailable;

    // Only the server started here counts as launched, with its process
    // known: one kept after a late failure would make the next launch answer
    // success unverified.
    ULONG serverPid = 0;
    if (FAILED(application->exchangeProcessIds(GetCurrentProcessId(), &serverPid)) ||
        serverPid != server.processId())
        return KoCv::eServerHostNotAvailable;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, serverPid);
    if (!process)
        return KoCv::eServerHostNotAvailable;
    server.keep();
    setServerProcessHandle(process);
    setServerApplication(application.get());
    ++s.serverInstance;
    return KoCv::eOk;
}

KoCv::ErrorStatus BrkDrawingManagerCOM::ensureServerReady(bool force) {
    if (state().drawingManager && !force) {
        VARIANT_BOOL alive = VARIANT_FALSE;
        if (SUCCEEDED(state().drawingManager->isConnectionAlive(&alive)) && alive == VARIANT_TRUE)
            return KoCv::eOk;
    }
    if (launchServer() != KoCv::eOk)
        return KoCv::eBriskenServerNotAvailable;
    IKoBkServerApplication* application = state().application;
    if (!application || FAILED(application->ensureReady()))
        return KoCv::eBriskenServerNotAvailable;
    return KoCv::eOk;
}

KoCv::ErrorStatus BrkDrawingManagerCOM::connectDrawingManager(KoString manifestPath, bool reconnect,
                                                              bool prepare) {
    ClientState& s = state();
    if (s.drawingManager && !reconnect)
        return KoCv::eOk;
    if (launchServer() != KoCv::eOk) {
        KoCv::addError(KoCv::eDrawingViewServerLoadFailed, kRecordFile, 94);
        return KoCv::eDrawingViewServerLoadFailed;
    }
    win::ComPtr<IUnknown> source;
    if (s.application) {
        ScopedBstr manifest(manifestPath);
        s.application->createDrawingManager(manifest.get(), source.put());
    }
    if (!source) {
        KoCv::addError(KoCv::eDrawingViewServerLoadFailed, kRecordFile, 107);
        return KoCv::eDrawingViewServerLoadFailed;
    }
    {
        KoCvActCtxGuard context(manifestPath);
        releaseDrawingManager(); // a reconnect replaces the interface held
        if (FAILED(source->QueryInterface(IKoBkDrawingManager::kIid,
                                          reinterpret_cast<void**>(&s.drawingManager))))
            s.drawingManager = nullptr;
        source.reset();
    }
    if (!s.drawingManager) {
        KoCv::addError(KoCv::eDrawingManagerUnavailable, kRecordFile, 118);
        return KoCv::eDrawingManagerUnavailable;
    }
    if (prepare && FAILED(s.drawingManager->prepare())) {
        KoCv::addError(KoCv::eDrawingManagerUnavailable, kRecordFile, 128);
        return KoCv::eDrawingManagerUnavailable;
    }
    return KoCv::eOk;
}

KoCv::ErrorStatus BrkDrawingManagerCOM::disconnect() {
    ClientState& s = state();
    releaseDrawingManager();
    if (s.application)
        setServerApplication(nullptr);
    {
        std::lock_guard lock(s.proxyMutex);
        for (auto& entry : s.proxies)
            if (IKoBkDrawingManager* proxy = std::exchange(entry.second, nullptr))
                proxy->Release();
    }
    setServerProcessHandle(nullptr);
    return KoCv::eOk;
}

KoCv::ErrorStatus BrkDrawingManagerCOM::checkConnection() {
    ClientState& s = state();
    if (s.process) {
        DWORD code = 0;
        const bool running = GetExitCodeProcess(s.process, &code) && code == STILL_ACTIVE;
        if (running && connectionsIntact())
            return KoCv::eOk;
        if (running)
            endServer(s.process);
        // The server has ended: what is held of it is dead.
        disconnect();
    }
    if (s.drawingManager)
        return KoCv::eOk;
    KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kRecordFile, 152);
    return KoCv::eBriskenOrServerNotAvailable;
}

KoCv::ErrorStatus BrkDrawingManagerCOM::addMarshalInterThreadDrawingManager(void** stream) {
    IStream* made = nullptr;
    const HRESULT hr = state().drawingManager
                           ? CoMarshalInterThreadInterfaceInStream(IKoBkDrawingManager::kIid,
                                                                   state().drawingManager, &made)
                           : E_FAIL;
    if (stream)
        *stream = SUCCEEDED(hr) && made ? new CookieToken{made} : nullptr;
    if (FAILED(hr) || !stream) {
        if (made && !stream)
            made->Release();
        KoCv::addError(KoCv::eMarshalInterfaceFailed, "", 0);
        return KoCv::eMarshalInterfaceFailed;
    }
    return KoCv::eOk;
}

KoCv::ErrorStatus BrkDrawingManagerCOM::releaseMarshalInterThreadDrawingManager(void* cookie) {
    if (!cookie)
        return KoCv::eOk;
    ClientState& s = state();
    auto* token = static_cast<CookieToken*>(cookie);
    IKoBkDrawingManager* proxy = nullptr;
    {
        std::lock_guard lock(s.proxyMutex);
        auto it = s.proxies.find(cookieKey(cookie));
        if (it == s.proxies.end()) {
            // Never unmarshalled: its stream still holds the marshalled reference.
            if (token->stream)
                token->stream->Release();
            delete token;
            return KoCv::eOk;
        }
        proxy = it->second;
        s.proxies.erase(it);
    }
    delete token;
    if (proxy)
        proxy->Release();
    return KoCv::eOk;
}

void BrkDrawingManagerCOM::drawingManagerForThread(IKoBkDrawingManager** manager, void* cookie) {
    if (!manager)
        return;
    *manager = nullptr;
    ClientState& s = state();
    if (!s.drawingManager)
        return;
    if (!cookie) {
        *manager = s.drawingManager;
        s.drawingManager->AddRef();
        return;
    }
    std::lock_guard lock(s.proxyMutex);
    auto it = s.proxies.find(cookieKey(cookie));
    if (it != s.proxies.end()) {
        *manager = it->second;
        if (*manager)
            (*manager)->AddRef();
        return;
    }
    IKoBkDrawingManager* proxy = nullptr;
    IStream* marshalled = std::exchange(static_cast<CookieToken*>(cookie)->stream, nullptr);
    const HRESULT hr = marshalled
                           ? CoGetInterfaceAndReleaseStream(marshalled, IKoBkDrawingManager::kIid,
                                                            reinterpret_cast<void**>(&proxy))
                           : E_FAIL;
    if (FAILED(hr) || !proxy) {
        if (proxy)
            proxy->Release();
        // The stream is gone either way: remember the cookie so it is never used again.
        s.proxies[cookieKey(cookie)] = nullptr;
        KoCv::addError(KoCv::eUnmarshalInterfaceFailed, "", 0);
        return;
    }
    s.proxies[cookieKey(cookie)] = proxy; // the map's reference
    proxy->AddRef();
    *manager = proxy;
}

namespace {
// One call at a drawing-manager position with no arguments, for the calling thread.
template <class Call>
HRESULT callForThread(BrkDrawingManagerCOM& client, void* cookie, Call call) {
    win::ComPtr<IKoBkDrawingManager> manager;
    client.drawingManagerForThread(manager.put(), cookie);
    return manager ? call(manager.get()) : E_FAIL;
}
} // namespace

HRESULT BrkDrawingManagerCOM::prepareServer(void* cookie) {
    return callForThread(*this, cookie, [](IKoBkDrawingManager* m) { return m->prepare(); });
}

HRESULT BrkDrawingManagerCOM::loadBriskenServerDlls(void* cookie) {
    return callForThread(*this, cookie,
                         [](IKoBkDrawingManager* m) { return m->loadBriskenServerDlls(); });
}

HRESULT BrkDrawingManagerCOM::isConnectionAlive(bool* alive, void* cookie) {
    return callForThread(*this, cookie, [alive](IKoBkDrawingManager* m) {
        VARIANT_BOOL value = VARIANT_FALSE;
        const HRESULT hr = m->isConnectionAlive(&value);
        if (alive)
            *alive = value == VARIANT_TRUE;
        return hr;
    });
}

std::uint64_t BrkDrawingManagerCOM::serverInstance() const {
    return state().serverInstance;
}

HANDLE BrkDrawingManagerCOM::serverProcessHandle() {
    return state().process;
}

void BrkDrawingManagerCOM::setServerProcessHandle(HANDLE process) {
    const HANDLE old = std::exchange(state().process, process);
    if (old && old != process)
        CloseHandle(old);
}

IKoBkServerApplication* BrkDrawingManagerCOM::serverApplication() {
    return state().application;
}

void BrkDrawingManagerCOM::setServerApplication(IKoBkServerApplication* application) {
    ClientState& s = state();
    if (application == s.application)
        return;
    if (application)
        application->AddRef();
    if (IKoBkServerApplication* old = std::exchange(s.application, application))
        old->Release();
}

void BrkDrawingManagerCOM::drawingManager(IKoBkDrawingManager** manager) {
    if (!manager)
        return;
    *manager = state().drawingManager;
    if (*manager)
        (*manager)->AddRef();
}

void BrkDrawingManagerCOM::setDrawingManager(win::ComPtr<IKoBkDrawingManager> manager) {
    ClientState& s = state();
    if (manager.get() == s.drawingManager)
        return;
    if (manager)
        manager->AddRef();
    releaseDrawingManager();
    s.drawingManager = manager.get();
}

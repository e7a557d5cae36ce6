#include "ServerApplication.h"

#include "ServerDrawingManager.h"

#include "modelserver/LocalServer.h"

#include "win/Process.h"
#include "win/Utf16.h"

#include <climits>
#include <string>
#include <unistd.h>

ServerApplication::ServerApplication() : mDrawingManager(new ServerDrawingManager) {}

ServerApplication::~ServerApplication() {
    mDrawingManager->Release();
}

HRESULT ServerApplication::createDrawingManager(BSTR, IUnknown** object) {
    if (!object)
        return E_POINTER;
    *object = static_cast<IKoBkDrawingManager*>(mDrawingManager);
    mDrawingManager->AddRef();
    return S_OK;
}

HRESULT ServerApplication::getInstallFolder(BSTR* folder) {
    if (!folder)
        return E_POINTER;
    // The program lives in <install folder>/Bin.
    char path[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", path, sizeof path - 1) <= 0)
        return E_FAIL;
    std::string install = path;
    for (int level = 0; level < 2; ++level)
        install.erase(install.find_last_of('/') == std::string::npos ? 0
                                                                     : install.find_last_of('/'));
    *folder = win::allocBstr(win::fromUtf8(install + "/"));
    return *folder ? S_OK : E_OUTOFMEMORY;
}

HRESULT ServerApplication::exchangeProcessIds(ULONG clientPid, ULONG* serverPid) {
    if (!serverPid)
        return E_POINTER;
    modelserver::watchClientProcess(static_cast<pid_t>(clientPid));
    *serverPid = GetCurrentProcessId();
    return S_OK;
}

HRESULT ServerApplicationFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* application = new ServerApplication;
    const HRESULT hr = application->QueryInterface(iid, object);
    application->Release();
    return hr;
}

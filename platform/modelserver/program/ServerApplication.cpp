/*
 * Answers the calls on the server's root object: where the program is installed, which models a
 * folder holds, and the objects reached from there. The factory makes a new application for each
 * request, and each application owns one drawing manager for its whole life. Process ids are
 * exchanged here too, which starts the watch on the client and passes its id to the manager.
 * Objects are handed out with a reference of their own for the caller.
 */
#include "ServerApplication.h"

#include "ServerDrawingManager.h"
#include "ServerProjectCollection.h"
#include "ServerRecords.h"

#include "geomentobj/KoGeometryFile.h"
#include "modelserver/LocalServer.h"

#include "win/Process.h"
#include "win/Utf16.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The program runs in <install folder>/Bin, where the module starts it; the
// folder ends with a separator.
std::string installFolder() {
    // Worked out from the current directory at each call: "/opt/x/Bin" gives "/opt/x/". An empty
    // string means the directory could not be read.
    char path[PATH_MAX] = {};
    if (!::getcwd(path, sizeof path))
        return std::string();
    std::string install = path;
    const std::size_t slash = install.find_last_of('/');
    return slash == std::string::npos ? std::string() : install.substr(0, slash + 1);
}

} // namespace

ServerApplication::ServerApplication()
    : mDrawingManager(new ServerDrawingManager(win::fromUtf8(installFolder()))) {}

ServerApplication::~ServerApplication() {
    // Gives up only the application's reference; a client still holding the manager keeps it
    // alive.
    mDrawingManager->Release();
}

// The path argument is ignored, and every call returns the same manager with one more reference.
HRESULT ServerApplication::createDrawingManager(BSTR, IUnknown** object) {
    if (!object)
        return E_POINTER;
    *object = static_cast<IKoBkDrawingManager*>(mDrawingManager);
    mDrawingManager->AddRef();
    return S_OK;
}

HRESULT ServerApplication::getInstallFolder(BSTR* folder) {
    const std::string install = installFolder();
    return install.empty() ? E_FAIL : serverrecords::answerText(folder, win::fromUtf8(install));
}

HRESULT ServerApplication::getExpModelList(BSTR folder, VARIANT* list) {
    if (!list)
        return E_POINTER;
    std::vector<std::wstring> names;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the check after it reports the failure.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(win::toUtf8(win::bstrToWide(folder)), error))
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".kmodel" || KoGeometryFile::isGeometryFile(entry.path())))
            names.push_back(win::fromUtf8(entry.path().filename().string()));
    if (error)
        return E_INVALIDARG;
    std::sort(names.begin(), names.end());
    SAFEARRAY* array = nullptr;
    if (const HRESULT hr = serverrecords::answerTexts(&array, names); FAILED(hr))
        return hr;
    // The caller's variant is cleared only once the new array exists, so a failure leaves it as it
    // was. The variant then owns the array.
    VariantClear(list);
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
    return S_OK;
}

HRESULT ServerApplication::getProjectCollection(IUnknown** collection) {
    if (!collection)
        return E_POINTER;
    auto* made = new ServerProjectCollection;
    // QueryInterface takes the caller's reference and Release drops the one from creation, so the
    // collection is destroyed here if the query fails.
    const HRESULT hr = made->QueryInterface(IUnknown::kIid, reinterpret_cast<void**>(collection));
    made->Release();
    return hr;
}

HRESULT ServerApplication::exchangeProcessIds(ULONG clientPid, ULONG* serverPid) {
    if (!serverPid)
        return E_POINTER;
    modelserver::watchClientProcess(static_cast<pid_t>(clientPid));
    mDrawingManager->setClientProcessId(clientPid);
    *serverPid = GetCurrentProcessId();
    return S_OK;
}

HRESULT ServerApplicationFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The result pointer is already null at this point, so a refused caller does not see an old
    // value.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* application = new ServerApplication;
    const HRESULT hr = application->QueryInterface(iid, object);
    application->Release();
    return hr;
}

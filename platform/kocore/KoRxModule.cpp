#include "kocore/KoRxModule.h"

#include "kout/KoUtPrint.h"
#include "win/Library.h"
#include "win/Utf16.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <memory>

namespace {

struct LoadedModule {
    HMODULE library = nullptr;
    KoRxEntryPoint entry = nullptr;
    std::unique_ptr<KoRxAppId> appId;
};

// Loaded modules stay until unloaded; a reset of the host does not unload
// them, as their code may still be registered.
std::list<LoadedModule>& modules() {
    static std::list<LoadedModule> loaded;
    return loaded;
}

std::wstring fileNameOf(const std::wstring& path) {
    return win::fromUtf8(std::filesystem::path(win::toUtf8(path)).filename().string());
}

std::list<LoadedModule>::iterator findModule(const wchar_t* name) {
    std::wstring wanted = fileNameOf(name ? name : L"");
    return std::find_if(modules().begin(), modules().end(), [&](const LoadedModule& module) {
        return win::equalsNoCase(module.appId->moduleName, wanted);
    });
}

void report(bool printErrors, const wchar_t* format, const std::wstring& path) {
    if (printErrors) {
        koutPrintf(format, path.c_str());
    }
}

// An entry that throws leaves the module in an unknown state; the host survives it.
int callEntry(const LoadedModule& module, std::uint32_t message, bool& threw) {
    threw = false;
    try {
        return module.entry(message, module.appId.get());
    } catch (...) {
        threw = true;
        return -1;
    }
}

} // namespace

bool korxLoadModule(const wchar_t* path, bool printErrors, bool) {
    if (path == nullptr || *path == L'\0') {
        return false;
    }
    if (findModule(path) != modules().end()) {
        return true;
    }
    HMODULE library = LoadLibraryW(path);
    if (library == nullptr) {
        report(printErrors, L"\nUnable to load module %s.\n", path);
        return false;
    }
    auto entry = reinterpret_cast<KoRxEntryPoint>(GetProcAddress(library, "korxEntryPoint"));
    if (entry == nullptr) {
        report(printErrors, L"\n%s is not a module of this host.\n", path);
        FreeLibrary(library);
        return false;
    }
    wchar_t fullPath[4096];
    GetModuleFileNameW(library, fullPath, 4096);
    auto position = modules().emplace(modules().end());
    LoadedModule& module = *position;
    module.library = library;
    module.entry = entry;
    module.appId = std::make_unique<KoRxAppId>(KoRxAppId{fileNameOf(fullPath), fullPath});
    bool threw = false;
    if (callEntry(module, kKoRxInitAppMsg, threw) == 0 && !threw) {
        return true;
    }
    report(printErrors, L"\nModule %s failed to start.\n", path);
    // A module that threw may still have code registered with the host, so
    // its library stays mapped; one that answered a failure has undone its work.
    if (!threw) {
        FreeLibrary(library);
    }
    // Start-up may have loaded further modules, so this one is erased by position.
    modules().erase(position);
    return false;
}

bool korxUnloadModule(const wchar_t* name, bool) {
    auto it = findModule(name);
    if (it == modules().end()) {
        return false;
    }
    bool threw = false;
    if (callEntry(*it, kKoRxUnloadAppMsg, threw) != 0 || threw) {
        return false;
    }
    HMODULE library = it->library;
    modules().erase(it);
    FreeLibrary(library);
    return true;
}

bool korxAppIsLoaded(const wchar_t* name) {
    return findModule(name) != modules().end();
}

std::vector<std::wstring> korxLoadedModules() {
    std::vector<std::wstring> names;
    for (const auto& module : modules()) {
        names.push_back(module.appId->moduleName);
    }
    return names;
}

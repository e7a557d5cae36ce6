/*
 * Maps the host's loader calls onto dlopen, dlsym and dlclose, with records whose addresses serve
 * as the module handles. LoadLibraryW creates a record or counts it up, later calls find it again
 * by address, and FreeLibrary removes it at the last count. The program itself and libraries added
 * by tests have records too, but no dlopen handle, and can't be freed. Only the last error is kept
 * per thread; the rest is one state for the process, which callers have to use from one thread at
 * a time.
 */
#include "win/Library.h"

#include "win/Utf16.h"
#include "win/testing.h"

#include <dlfcn.h>
#include <filesystem>
#include <list>
#include <map>
#include <string>

namespace {

struct LibraryRecord {
    std::wstring path;
    void* handle = nullptr; // dlopen handle
    int references = 0;
    LibraryEntry entry = nullptr;
    bool threadCallsDisabled = false;
    // Exports of a library the process holds without a file (no dlopen handle).
    std::map<std::string, FARPROC> exports;
};

struct LoaderState {
    // Lists rather than vectors, because a handle is a record's address and must survive loads and
    // unloads of others.
    std::list<LibraryRecord> libraries; // load order
    LibraryRecord program;
    std::list<LibraryRecord> inProcess;
    std::vector<kotest::LibraryEntryCall> entryCalls;
};

LoaderState& state() {
    static LoaderState loader = [] {
        LoaderState s;
        std::error_code ec;
        s.program.path =
            win::fromUtf8(std::filesystem::read_symlink("/proc/self/exe", ec).string());
        return s;
    }();
    return loader;
}

thread_local DWORD tLastError = ERROR_SUCCESS;

// Compares addresses without reading through the handle, so an unknown one gives null instead of a
// bad read.
LibraryRecord* find(HMODULE module) {
    LoaderState& loader = state();
    if (module == &loader.program) {
        return &loader.program;
    }
    for (auto* list : {&loader.libraries, &loader.inProcess}) {
        for (auto& record : *list) {
            if (&record == module) {
                return &record;
            }
        }
    }
    return nullptr;
}

bool isInProcess(const LibraryRecord* record) {
    // A null dlopen handle marks these records; the program has none either and is ruled out by
    // address.
    return record != nullptr && record->handle == nullptr && record != &state().program;
}

std::wstring fileNameOf(const std::wstring& path) {
    return win::fromUtf8(std::filesystem::path(win::toUtf8(path)).filename().string());
}

BOOL callEntry(LibraryRecord& record, DWORD reason) {
    // Logged before the entry runs and even when the library has none, in which case the call
    // counts as a success.
    state().entryCalls.push_back({fileNameOf(record.path), reason});
    return record.entry ? record.entry(&record, reason, nullptr) : TRUE;
}

} // namespace

HMODULE LoadLibraryW(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::path file(win::toUtf8(path));
    if (!std::filesystem::is_regular_file(file, ec)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Links and relative parts are resolved, so two spellings of one file share a record, and the
    // second load only counts up without calling the entry.
    std::wstring canonical = win::fromUtf8(std::filesystem::canonical(file, ec).string());
    LoaderState& loader = state();
    for (auto& record : loader.libraries) {
        if (record.path == canonical) {
            ++record.references;
            return &record;
        }
    }
    // RTLD_NOW makes missing functions fail here and not at a later call; RTLD_LOCAL keeps the
    // exports out of lookups made through the program's handle.
    void* handle = dlopen(win::toUtf8(canonical).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    LibraryRecord& record = loader.libraries.emplace_back();
    record.path = canonical;
    record.handle = handle;
    record.references = 1;
    record.entry = reinterpret_cast<LibraryEntry>(dlsym(handle, "DllMain"));
    // The record is visible while the entry runs, so the library can find its own folder.
    if (!callEntry(record, DLL_PROCESS_ATTACH)) {
        loader.libraries.pop_back();
        dlclose(handle);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return &record;
}

BOOL FreeLibrary(HMODULE module) {
    LibraryRecord* record = find(module);
    if (record == nullptr || record == &state().program || isInProcess(record)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--record->references > 0) {
        return TRUE;
    }
    // The entry's code lives in the library, so it has to run before dlclose, with the record
    // still listed.
    callEntry(*record, DLL_PROCESS_DETACH);
    // Copied because removing the record destroys it.
    void* handle = record->handle;
    state().libraries.remove_if([record](const LibraryRecord& r) { return &r == record; });
    dlclose(handle);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    LibraryRecord* record = find(module);
    if (record == nullptr || name == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (isInProcess(record)) {
        auto found = record->exports.find(name);
        if (found == record->exports.end()) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return found->second;
    }
    void* symbol = dlsym(record == &state().program ? RTLD_DEFAULT : record->handle, name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleW(const wchar_t* name) {
    LoaderState& loader = state();
    if (name == nullptr) {
        return &loader.program;
    }
    // Folders are ignored on both sides, and the count doesn't change. With equal file names the
    // library loaded first wins, and loaded ones come before those added by tests.
    std::wstring wanted = fileNameOf(name);
    for (auto* list : {&loader.libraries, &loader.inProcess}) {
        for (auto& record : *list) {
            if (win::equalsNoCase(fileNameOf(record.path), wanted)) {
                return &record;
            }
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) {
    LibraryRecord* record = module ? find(module) : &state().program;
    if (record == nullptr || buffer == nullptr || size == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // One place is kept for the terminator, and a long path is cut without an error: with size 4,
    // /lib/a.so gives /li and 3.
    std::size_t n = std::min<std::size_t>(record->path.size(), size - 1);
    record->path.copy(buffer, n);
    buffer[n] = L'\0';
    return static_cast<DWORD>(n);
}

BOOL DisableThreadLibraryCalls(HMODULE module) {
    LibraryRecord* record = find(module);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    record->threadCallsDisabled = true;
    return TRUE;
}

DWORD GetLastError() {
    return tLastError;
}

void SetLastError(DWORD code) {
    tLastError = code;
}

namespace win {

std::vector<std::wstring> loadedLibraryFolders() {
    std::vector<std::wstring> folders;
    const auto& libraries = state().libraries;
    // Load order walked backwards puts the newest first; two libraries in one folder list it
    // twice.
    for (auto it = libraries.rbegin(); it != libraries.rend(); ++it) {
        folders.push_back(fromUtf8(std::filesystem::path(toUtf8(it->path)).parent_path().string()));
    }
    return folders;
}

std::wstring programFolder() {
    return fromUtf8(std::filesystem::path(toUtf8(state().program.path)).parent_path().string());
}

} // namespace win

namespace kotest {

const std::vector<LibraryEntryCall>& libraryEntryCalls() {
    return state().entryCalls;
}

void clearLibraryEntryCalls() {
    state().entryCalls.clear();
}

// With no dlopen handle set, the record is served from its export map. Its name is stored as
// given, and no entry call is logged.
void addInProcessLibrary(const std::wstring& fileName, std::map<std::string, FARPROC> exports) {
    LibraryRecord& record = state().inProcess.emplace_back();
    record.path = fileName;
    record.references = 1;
    record.exports = std::move(exports);
}

void removeInProcessLibraries() {
    state().inProcess.clear();
}

} // namespace kotest

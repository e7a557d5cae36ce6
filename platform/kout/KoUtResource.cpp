/*
 * Finds resource text files, parses them and serves their strings, menus and cursors by handle and
 * number. One process-wide state holds the loaded libraries and two test settings. loadDll shares
 * an entry already loaded from the same file or adds a new one, and lookups check the handle
 * against that list first. The reverse searches lead from a text back to its number.
 */
#include "kout/KoUtResource.h"

#include "kout/Format.h"
#include "kout/ResourceFile.h"
#include "kout/testing.h"
#include "win/Library.h"
#include "win/Utf16.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>

namespace {

// The address of an entry is the handle callers hold, so it must not change while the library is
// loaded.
struct LoadedLibrary {
    std::wstring path;
    bool numbered = false;
    int references = 0;
    kout::ResourceTable table;
};

struct LoaderState {
    // A std::list does not move its elements, so handles stay valid as other libraries come and
    // go; a vector would break them.
    std::list<LoadedLibrary> libraries; // load order
    std::wstring folderOverride;
    bool numbered = false;
};

LoaderState& state() {
    static LoaderState loader;
    return loader;
}

// Compares addresses only and does not read through the handle, so null or a foreign pointer gives
// null.
LoadedLibrary* find(HINSTANCE handle) {
    for (auto& library : state().libraries) {
        if (&library == handle) {
            return &library;
        }
    }
    return nullptr;
}

std::filesystem::path toPath(const std::wstring& text) {
    return std::filesystem::path(win::toUtf8(text));
}

// Answers an empty string when nothing matches. An absolute name skips the folder search; with ec,
// a failed file check counts as not found instead of throwing.
std::wstring locate(const std::wstring& name) {
    std::filesystem::path given = toPath(name);
    std::error_code ec;
    if (given.is_absolute()) {
        return std::filesystem::is_regular_file(given, ec) ? name : L"";
    }
    std::vector<std::wstring> folders;
    if (!state().folderOverride.empty()) {
        folders.push_back(state().folderOverride);
    }
    for (const auto& folder : win::loadedLibraryFolders()) {
        folders.push_back(folder);
    }
    folders.push_back(win::programFolder());
    for (const auto& folder : folders) {
        std::filesystem::path candidate = toPath(folder) / given;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return win::fromUtf8(std::filesystem::weakly_canonical(candidate, ec).string());
        }
    }
    return L"";
}

std::optional<kout::ResourceTable> readTable(const std::wstring& path) {
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::wstring error;
    return kout::parseResourceText(win::fromUtf8(bytes.str()), error);
}

} // namespace

HINSTANCE KoUtResource::loadDll(const wchar_t* name, int, int) {
    if (name == nullptr || *name == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring path = locate(name);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    LoaderState& loader = state();
    for (auto& library : loader.libraries) {
        // The numbered setting is part of the match: after it changes, the same file loads again
        // as a separate entry with its own handle and count.
        if (library.path == path && library.numbered == loader.numbered) {
            ++library.references;
            return &library;
        }
    }
    std::optional<kout::ResourceTable> table = readTable(path);
    if (!table) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    LoadedLibrary library{path, loader.numbered, 1,
                          loader.numbered ? kout::numberedTable(*table) : std::move(*table)};
    loader.libraries.push_back(std::move(library));
    return &loader.libraries.back();
}

bool KoUtResource::freeDll(HINSTANCE handle) {
    LoadedLibrary* library = find(handle);
    if (library == nullptr) {
        return false;
    }
    // loadDll starts the count at 1 and adds one per repeat, so two loads need two frees before
    // the table goes.
    if (--library->references == 0) {
        state().libraries.remove_if([library](const LoadedLibrary& l) { return &l == library; });
    }
    return true;
}

KoString KoUtResource::loadString(HINSTANCE handle, UINT id) {
    LoadedLibrary* library = find(handle);
    if (library == nullptr) {
        return KoString();
    }
    auto it = library->table.strings.find(id);
    return it == library->table.strings.end() ? KoString() : KoString(it->second);
}

// The pointer leads into the library's own table and dies with it when the last freeDll removes
// the entry.
const KoUtMenuResource* KoUtResource::loadMenu(HINSTANCE handle, UINT id) {
    LoadedLibrary* library = find(handle);
    if (library == nullptr) {
        return nullptr;
    }
    auto it = library->table.menus.find(id);
    return it == library->table.menus.end() ? nullptr : &it->second;
}

const KoUtCursorResource* KoUtResource::loadCursor(HINSTANCE handle, UINT id) {
    LoadedLibrary* library = find(handle);
    if (library == nullptr) {
        return nullptr;
    }
    auto it = library->table.cursors.find(id);
    return it == library->table.cursors.end() ? nullptr : &it->second;
}

UINT KoUtResource::findStringId(const std::wstring& text) {
    for (const auto& library : state().libraries) {
        // The map runs in ascending order, so of equal texts in one library the lowest number
        // wins.
        for (const auto& [id, stored] : library.table.strings) {
            if (stored == text) {
                return id;
            }
        }
    }
    return 0;
}

UINT KoUtResource::findFormatId(const std::wstring& text) {
    if (const UINT exact = findStringId(text))
        return exact;
    for (const auto& library : state().libraries) {
        for (const auto& [id, stored] : library.table.strings) {
            const std::vector<std::wstring> pieces = kout::literalPieces(stored);
            // Without some fixed text, a string such as "%s" could pass as the source of almost
            // any output.
            const bool literalText = std::any_of(pieces.begin(), pieces.end(),
                                                 [](const std::wstring& p) { return !p.empty(); });
            if (literalText && kout::isInstanceOf(text, stored))
                return id;
        }
    }
    return 0;
}

namespace kotest {

void setResourceFolder(const std::wstring& folder) {
    state().folderOverride = folder;
}

// Affects later loads only; tables already loaded keep their form.
void useNumberedResourceTable(bool on) {
    state().numbered = on;
}

int loadedResourceLibraries() {
    return static_cast<int>(state().libraries.size());
}

} // namespace kotest

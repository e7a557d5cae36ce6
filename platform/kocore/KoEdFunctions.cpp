/*
 * Serves file search, system variables and the registration of menus and idle functions. The
 * registrations are lists in the shared host state; each add function scans its list first and
 * refuses a duplicate. Variables are looked up by name in the variables dictionary on every call,
 * so nothing about them is cached here.
 */
#include "kocore/KoEdFunctions.h"

#include "kocore/HostState.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kout/VornStatus.h"
#include "win/Library.h"
#include "win/Utf16.h"

#include <algorithm>
#include <filesystem>

namespace {

std::filesystem::path toPath(const std::wstring& text) {
    return std::filesystem::path(win::toUtf8(text));
}

// Gives the first regular file found, trying the folders in order, or an empty string. If folders
// A and B both hold x.txt, the one in A is returned.
std::wstring search(const wchar_t* fileName) {
    std::error_code ec;
    std::filesystem::path given = toPath(fileName);
    if (given.is_absolute()) {
        // The error code form makes a path that cannot be queried count as not found instead of
        // throwing.
        return std::filesystem::is_regular_file(given, ec) ? std::wstring(fileName) : L"";
    }
    std::vector<std::wstring> folders = kocore::hostState().searchFolders;
    // The program folder stands in only when no search folder is set; it is not searched in
    // addition to them.
    if (folders.empty()) {
        folders.push_back(win::programFolder());
    }
    for (const auto& folder : folders) {
        std::filesystem::path candidate = toPath(folder) / given;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            // Dots are resolved in the text alone: folder /a/b with the name ../c.txt gives
            // /a/c.txt.
            return win::fromUtf8(candidate.lexically_normal().string());
        }
    }
    return L"";
}

} // namespace

int koedFindFile(const wchar_t* fileName, wchar_t* result, std::size_t resultLength) {
    // Emptied before any check, so each failure below leaves an empty string wherever there is
    // room for one.
    if (result != nullptr && resultLength > 0) {
        result[0] = L'\0';
    }
    if (fileName == nullptr || *fileName == L'\0' || result == nullptr) {
        return Vorn::eError;
    }
    std::wstring found = search(fileName);
    if (found.empty()) {
        return Vorn::eError;
    }
    // One more for the terminating zero: a path of 9 characters needs a resultLength of 10, and 9
    // gives eTruncated.
    if (found.size() + 1 > resultLength) {
        return Vorn::eTruncated;
    }
    std::copy(found.begin(), found.end(), result);
    result[found.size()] = L'\0';
    return Vorn::eNormal;
}

int koedCommandActive() {
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(L"CMDACTIVE");
    // Without the variable the answer is 0, which has no activity bit set.
    return variable ? variable->value().shortValue : 0;
}

bool koedAddDefaultContextMenu(KoEdUIContext* context, const void* appId, const wchar_t* name) {
    auto& menus = kocore::hostState().defaultMenus;
    // The context alone is the key; another appId or name does not make a second entry possible.
    if (context == nullptr || std::any_of(menus.begin(), menus.end(),
                                          [&](const auto& m) { return m.context == context; })) {
        return false;
    }
    menus.push_back({context, appId, name ? name : L""});
    return true;
}

bool koedRemoveDefaultContextMenu(KoEdUIContext* context) {
    return std::erase_if(kocore::hostState().defaultMenus,
                         [&](const auto& m) { return m.context == context; }) > 0;
}

bool koedAddObjectContextMenu(KoRxClass* cls, KoEdUIContext* context, const void* appId) {
    auto& menus = kocore::hostState().objectMenus;
    // Here the key is the pair, so one context may serve several classes.
    if (cls == nullptr || context == nullptr ||
        std::any_of(menus.begin(), menus.end(),
                    [&](const auto& m) { return m.cls == cls && m.context == context; })) {
        return false;
    }
    menus.push_back({cls, context, appId});
    return true;
}

bool koedRemoveObjectContextMenu(KoRxClass* cls, KoEdUIContext* context) {
    return std::erase_if(kocore::hostState().objectMenus,
                         [&](const auto& m) { return m.cls == cls && m.context == context; }) > 0;
}

bool koedRegisterOnIdleWinMsg(KoEdIdleFunction function) {
    auto& handlers = kocore::hostState().idleHandlers;
    if (function == nullptr ||
        std::find(handlers.begin(), handlers.end(), function) != handlers.end()) {
        return false;
    }
    handlers.push_back(function);
    return true;
}

bool koedRemoveOnIdleWinMsg(KoEdIdleFunction function) {
    return std::erase(kocore::hostState().idleHandlers, function) > 0;
}

int koedGetVar(const wchar_t* name, KoRbValue* value) {
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(name);
    // On failure the caller's value is left as it was.
    if (variable == nullptr || value == nullptr || !variable->isReadable()) {
        return Vorn::eError;
    }
    *value = variable->value();
    return Vorn::eNormal;
}

int koedSetVar(const wchar_t* name, const KoRbValue* value) {
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(name);
    if (variable == nullptr || value == nullptr) {
        return Vorn::eError;
    }
    // setValue answers 0 for success, which is translated to the code callers compare with.
    return variable->setValue(*value) == 0 ? Vorn::eNormal : Vorn::eError;
}

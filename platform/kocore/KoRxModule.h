#pragma once
// The host's module loader. A module is a library that exports
// "korxEntryPoint" with C linkage (KoRxEntryPoint). Loading opens the library
// (its DllMain gets process attach) and sends message 1 with the module's
// application id; unloading sends message 2 and frees the library.
//
// A start-up that answers non-zero fails the load: the module must have undone
// what it registered, and the loader frees the library. An unload that
// answers non-zero is a refusal: the module stays loaded.

#include <cstdint>
#include <string>
#include <vector>

enum KoRxMessage : std::uint32_t {
    kKoRxNullMsg = 0,
    kKoRxInitAppMsg = 1,
    kKoRxUnloadAppMsg = 2,
    kKoRxLastFrameworkMsg = 18,
};

using KoRxEntryPoint = int (*)(std::uint32_t message, void* parameter);

// What the host hands a module as its application id (message 1's parameter).
struct KoRxAppId {
    std::wstring moduleName; // file name, e.g. "KoVelmir.zmx"
    std::wstring path;
};

// printErrors: failures are printed to the command line; asCommand is recorded only.
bool korxLoadModule(const wchar_t* path, bool printErrors, bool asCommand);
// By file name or path. False when not loaded, or when the module refused.
bool korxUnloadModule(const wchar_t* name, bool asCommand);
bool korxAppIsLoaded(const wchar_t* name);
// File names of the loaded modules, in load order.
std::vector<std::wstring> korxLoadedModules();

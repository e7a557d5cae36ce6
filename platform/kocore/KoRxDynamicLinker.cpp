/*
 * Logs each capability call in order and looks up exports in modules that are already loaded.
 */
#include "kocore/KoRxDynamicLinker.h"

#include "kocore/HostState.h"
#include "kout/KoRxClass.h"
#include "win/Library.h"
#include "win/Utf16.h"

KORX_DEFINE_BUILTIN_CLASS(KoRxDynamicLinker, L"KoRxObject")

namespace {}

void KoRxDynamicLinker::registerCapability(KoRxAppCapability capability, const void* appId) {
    mCalls.push_back({capability, appId});
}

void* KoRxDynamicLinker::getSymbolAddress(const wchar_t* moduleName, const char* symbolName) const {
    if (moduleName == nullptr) {
        return nullptr;
    }
    // GetModuleHandleW neither loads the module nor adds a reference, so the address holds only
    // while the module stays loaded.
    HMODULE module = GetModuleHandleW(moduleName);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, symbolName)) : nullptr;
}

KoRxDynamicLinker* korxDynamicLinker() {
    return &kocore::hostState().linker;
}

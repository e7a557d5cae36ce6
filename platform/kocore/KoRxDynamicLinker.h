#pragma once
// The host's dynamic linker ("DynamicLinker" in the system registry). It
// records what modules tell it about themselves.

#include "kout/KoRxObject.h"

#include <vector>

enum class KoRxAppCapability { multipleDocuments = 1, unloading = 2 };

class KoRxDynamicLinker : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    struct Call {
        KoRxAppCapability capability;
        const void* appId;
    };

    void registerCapability(KoRxAppCapability capability, const void* appId);
    const std::vector<Call>& calls() const { return mCalls; }
    void clear() { mCalls.clear(); }

    // Address of an export of a loaded module, by module file name; null when
    // the module is not loaded or has no such export.
    void* getSymbolAddress(const wchar_t* moduleName, const char* symbolName) const;

private:
    std::vector<Call> mCalls;
};

KoRxDynamicLinker* korxDynamicLinker();

#pragma once
// One registered request type: its number, the language-independent name of
// its transactions and the display name loaded from the module's resource
// library, held by the list that made it.

#include <cstdint>

#include "kout/KoString.h"

class KoCvChangeDefinitions;

class KoCvChangeDefinition {
public:
    explicit KoCvChangeDefinition(KoCvChangeDefinitions* owner) : mOwner(owner) {}
    virtual ~KoCvChangeDefinition() = default;
    KoCvChangeDefinition(const KoCvChangeDefinition&) = delete;
    KoCvChangeDefinition& operator=(const KoCvChangeDefinition&) = delete;

    static constexpr std::uint32_t kUnfilled = 0xFFFFFFFFu;

    std::uint32_t requestType() const { return mRequestType; }
    const KoString& internalName() const { return mInternalName; }
    // Empty when the resource library lacks the string.
    const KoString& displayName() const { return mDisplayName; }
    KoCvChangeDefinitions* owner() const { return mOwner; }

    void fill(std::uint32_t requestType, const KoString& internalName,
              const KoString& displayName) {
        mRequestType = requestType;
        mInternalName = internalName;
        mDisplayName = displayName;
    }

private:
    std::uint32_t mRequestType = kUnfilled;
    KoString mInternalName;
    KoString mDisplayName;
    KoCvChangeDefinitions* mOwner;
};

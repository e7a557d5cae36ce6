#pragma once
// The change definitions of an application manager: one per request type,
// in the order added, owned by the list.

#include <cstdint>
#include <memory>
#include <vector>

#include "requests/KoCvChangeDefinition.h"
#include "win/WinTypes.h"

class IKoCvBrkAppMgr;

class KoCvChangeDefinitions {
public:
    explicit KoCvChangeDefinitions(IKoCvBrkAppMgr* owner) : mOwner(owner) {}
    ~KoCvChangeDefinitions() { clear(); }
    KoCvChangeDefinitions(const KoCvChangeDefinitions&) = delete;
    KoCvChangeDefinitions& operator=(const KoCvChangeDefinitions&) = delete;

    // Appends a definition of the type with the internal name and the display
    // name of the resource string. S_OK; E_OUTOFMEMORY, with its record, when
    // no memory is left.
    HRESULT add(const wchar_t* internalName, unsigned displayNameId, std::uint32_t requestType);
    // Adds the definitions of every request type, in type order; a failed
    // one is left out. S_OK.
    HRESULT registerAll();
    void clear();

    // The first definition of the type; null when there is none.
    const KoCvChangeDefinition* find(std::uint32_t requestType) const;
    const std::vector<std::unique_ptr<KoCvChangeDefinition>>& definitions() const {
        return mDefinitions;
    }

    IKoCvBrkAppMgr* owner() const { return mOwner; }

private:
    IKoCvBrkAppMgr* mOwner;
    std::vector<std::unique_ptr<KoCvChangeDefinition>> mDefinitions;
};

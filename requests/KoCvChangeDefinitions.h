#pragma once
// The change definitions of the request layer, owned by an application
// manager. Registering them comes with the request registry; until then
// registerAll answers E_NOTIMPL and registers nothing.

#include "win/WinTypes.h"

class IKoCvBrkAppMgr;

class KoCvChangeDefinitions {
public:
    explicit KoCvChangeDefinitions(IKoCvBrkAppMgr* owner) : mOwner(owner) {}

    HRESULT registerAll();
    // Forgets every registered definition.
    void clear();

    IKoCvBrkAppMgr* owner() const { return mOwner; }

private:
    IKoCvBrkAppMgr* mOwner;
};

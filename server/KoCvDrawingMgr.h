#pragma once
// The drawing manager: the one door to the server drawing documents of the
// model server. Only the operations the module utilities call are declared
// so far; until the server operations are built they answer eGeneralError
// and do nothing.

#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

class KoCvBrkAppMgr;

class KoCvDrawingMgr {
public:
    KoCvDrawingMgr() = default;
    explicit KoCvDrawingMgr(KoCvBrkAppMgr* owner) : mOwner(owner) {}
    virtual ~KoCvDrawingMgr();

    void setParent(KoCvBrkAppMgr* owner) { mOwner = owner; }

    virtual KoCv::ErrorStatus getActiveBrkProject(KoString& name, bool& flag, void* cookie);
    virtual KoCv::ErrorStatus refreshAllDocuments(void* cookie);

private:
    [[maybe_unused]] KoCvBrkAppMgr* mOwner = nullptr;
};

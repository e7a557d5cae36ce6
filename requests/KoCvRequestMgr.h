#pragma once
// The request manager of an application manager: registers the request
// factories and runs numbered requests on a server drawing document. The
// registry comes with the request layer; until then both operations answer
// E_NOTIMPL and do nothing.

#include <cstdint>

#include "win/WinTypes.h"

class KoCvBrkAppMgr;
#include "requests/KoCvRequestContext.h"

class KoCvRequestMgr {
public:
    explicit KoCvRequestMgr(KoCvBrkAppMgr* owner) : mOwner(owner) {}

    HRESULT registerRequests();
    HRESULT executeRequest(std::uint32_t documentId, int requestType, KoCvRequestContext& context);

    KoCvBrkAppMgr* owner() const { return mOwner; }

private:
    KoCvBrkAppMgr* mOwner;
};

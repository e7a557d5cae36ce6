#pragma once
// The request manager of an application manager: registers the request
// factories and runs numbered requests on a server drawing document. The
// registry comes with the request layer; until then both operations answer
// E_NOTIMPL and do nothing.

#include <cstdint>

#include "requests/KoCvRequestContext.h"
#include "win/WinTypes.h"

class IKoCvBrkAppMgr;

class KoCvRequestMgr {
public:
    explicit KoCvRequestMgr(IKoCvBrkAppMgr* owner) : mOwner(owner) {}

    HRESULT registerRequests();
    HRESULT executeRequest(std::uint32_t documentId, int requestType, KoCvRequestContext& context);

    IKoCvBrkAppMgr* owner() const { return mOwner; }

private:
    IKoCvBrkAppMgr* mOwner;
};

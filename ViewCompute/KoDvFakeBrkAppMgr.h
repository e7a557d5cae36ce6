#pragma once
// The in-process application manager of cloud-model mode. It keeps the server
// manager's wrapper list and bookkeeping; registering the request layer at
// initialize comes with the in-process computation and answers E_NOTIMPL
// until then.

#include "server/KoCvBrkAppMgr.h"

class KoDvFakeBrkAppMgr : public KoCvBrkAppMgr {
public:
    // Always connected: there is no server.
    HRESULT checkConnectBriskenStatus() override { return S_OK; }
    HRESULT initialize() override;
    HRESULT uninitialize() override;
    std::unique_ptr<KoCvBdrWrapper> createBdrWrapper(KoDbDatabase* database) override;

    // The in-process manager, one of the module-wide objects built at attach.
    static KoDvFakeBrkAppMgr msInProcessMgr;
};

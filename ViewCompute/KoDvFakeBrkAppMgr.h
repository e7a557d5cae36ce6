#pragma once
// The in-process application manager of cloud-model mode. It keeps the
// server manager's wrapper list and host drawing events; there is no server
// to connect or transactions to clear.

#include "server/KoCvBrkAppMgr.h"

class KoDvFakeBrkAppMgr : public KoCvBrkAppMgr {
public:
    ~KoDvFakeBrkAppMgr() override = default;

    // Always connected: there is no server.
    KoCv::ErrorStatus checkConnectBriskenStatus() override { return KoCv::eOk; }
    KoCv::ErrorStatus processUndoRedo(KoDbDatabase* database, bool undo,
                                      std::uint32_t& count) override;
    KoCv::ErrorStatus initialize() override;
    KoCv::ErrorStatus uninitialize() override;
    // Nothing to clear in-process: both answer 1.
    KoCv::ErrorStatus clearNonworkingDatabasesTransactions(KoDbDatabase* workingDatabase) override;
    KoCv::ErrorStatus clearAllTransactions() const override;
    std::unique_ptr<KoCvBdrWrapper> createBdrWrapper(KoDbDatabase* database) override;

    // The in-process manager, one of the module-wide objects built at attach.
    static KoDvFakeBrkAppMgr msInProcessMgr;
};

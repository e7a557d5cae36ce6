#pragma once
// The back end as the layers below the model-server client see it: each call
// goes to the current application manager (KoCvBrkAppMgr::instance), so the
// in-process manager answers in cloud-model mode, or to the model-server
// client's own scopes and operations. The view computation sits in the layer
// above, which completes this class.

#include "requests/IKoCvRequestBackEnd.h"
#include "shell/IKoCvBackEnd.h"

class KoCvBackEnd : public IKoCvBackEnd, public IKoCvRequestBackEnd {
public:
    // IKoCvBackEnd
    IKoCvBrkAppMgr& appMgr() override;
    std::unique_ptr<IKoCvScopeGuard> serverModeGuard() override;
    KoCv::ErrorStatus getBrkActiveProjectFullName(KoString& fullName) override;
    KoCv::ErrorStatus setBrkProjectToBeActive(const KoString& projectName) override;
    KoCv::ErrorStatus applyActiveProject() override;
    KoCv::ErrorStatus checkServerConnection() override;
    KoCv::ErrorStatus getFilesEnumerator(std::uint32_t documentId,
                                         KoArray<KoString>& names) override;
    KoCv::ErrorStatus dlKoViewServerManifestPath(KoString& path) override;
    KoCv::ErrorStatus openEmbeddedDocument(KoDbDatabase* database,
                                           std::uint32_t& documentId) override;
    KoCv::ErrorStatus closeDocument(std::uint32_t& documentId) override;

    // IKoCvRequestBackEnd, but for the view computation
    KoCvRequestMgr& requestMgr() override;
    KoCvChangeDefinitions& changeDefinitions() override;
    KoCvChangeDefinitions* changeDefinitionsOf(IKoCvBrkAppMgr& owner) override;
    std::unique_ptr<IKoCvServerTransaction> serverTransaction(std::uint32_t flags,
                                                              IKoCvBdrWrapper* wrapper) override;
    std::unique_ptr<IKoCvScopeGuard> actCtxGuard(const KoString& manifestPath) override;
    bool runIpcTransfer(KoCvIMultiThreadable& job) override;
    KoDbViewRepHiddenLineData* readSingleBlock() override;

protected:
    ~KoCvBackEnd() = default;
};

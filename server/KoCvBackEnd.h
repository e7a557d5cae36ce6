#pragma once
// The back end as the layers below the model-server client see it: each call
// goes to the current application manager (KoCvBrkAppMgr::instance), so the
// in-process manager answers in cloud-model mode.

#include "shell/IKoCvBackEnd.h"

class KoCvBackEnd final : public IKoCvBackEnd {
public:
    KoCv::ErrorStatus getActiveBrkProject(KoString& name, bool& flag) override;
    KoCv::ErrorStatus refreshAllDocuments() override;
    KoCv::ErrorStatus setViewStandardSetting(std::uint32_t documentId, std::uint32_t word) override;
    KoCv::ErrorStatus setBrkProjectToBeActive(const KoString& projectName) override;
    KoCv::ErrorStatus applyActiveProject() override;
    KoCv::ErrorStatus clearAllTransactions() override;
};

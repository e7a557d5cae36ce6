#include "server/KoCvBackEnd.h"

#include "server/KoCvBrkAppMgr.h"

KoCv::ErrorStatus KoCvBackEnd::getActiveBrkProject(KoString& name, bool& flag) {
    return KoCvBrkAppMgr::instance().drawingMgr().getActiveBrkProject(name, flag, nullptr);
}

KoCv::ErrorStatus KoCvBackEnd::refreshAllDocuments() {
    return KoCvBrkAppMgr::instance().drawingMgr().refreshAllDocuments(nullptr);
}

KoCv::ErrorStatus KoCvBackEnd::setViewStandardSetting(std::uint32_t documentId,
                                                      std::uint32_t word) {
    return KoCvBrkAppMgr::instance().drawingMgr().setViewStandardSetting(documentId, word);
}

KoCv::ErrorStatus KoCvBackEnd::setBrkProjectToBeActive(const KoString& projectName) {
    return KoCvBrkAppMgr::instance().projMgr().setBrkProjectToBeActive(projectName);
}

KoCv::ErrorStatus KoCvBackEnd::applyActiveProject() {
    return KoCvBrkAppMgr::instance().projMgr().applyActiveProject();
}

KoCv::ErrorStatus KoCvBackEnd::clearAllTransactions() {
    return KoCvBrkAppMgr::instance().clearAllTransactions();
}

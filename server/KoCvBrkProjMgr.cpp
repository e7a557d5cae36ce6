#include "server/KoCvBrkProjMgr.h"

KoCv::ErrorStatus KoCvBrkProjMgr::setBrkProjectToBeActive(const KoString& projectName) {
    mPendingProject = projectName;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::applyActiveProject() {
    if (mPendingProject.isEmpty())
        return KoCv::eOk;
    return KoCv::eGeneralError;
}

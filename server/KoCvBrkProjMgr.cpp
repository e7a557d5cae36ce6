/*
 * Reads and changes the model server's active project through the COM client that KoCvBrkAppMgr
 * shares. Calls that need the server check the connection first, then make one client call and
 * turn a failing HRESULT into a status with an error record. A postponed change takes two steps:
 * the wanted name is stored without touching the server, and applyActiveProject later sends it,
 * forgetting it only once the server has accepted it.
 */
#include "server/KoCvBrkProjMgr.h"

#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvErrorList.h"

namespace {
constexpr const char* kFile = "BrkAppMgr";

KoCv::ErrorStatus failed(KoCv::ErrorStatus status, int line) {
    KoCv::addError(status, kFile, line);
    return status;
}
} // namespace

KoCv::ErrorStatus KoCvBrkProjMgr::canChangeBrkActiveProject(bool& canChange) {
    if (KoCv::ErrorStatus status = KoCvBrkAppMgr::checkServerConnection())
        return status;
    std::uint32_t openDocuments = 0;
    if (FAILED(KoCvBrkAppMgr::comClient()->canChangeBrkActiveProject(&openDocuments, nullptr)))
        return failed(KoCv::eDocumentsUnavailable, 255);
    // Written only after the call succeeded: a count of 0 gives true, a count of 2 gives false.
    canChange = openDocuments == 0;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::getBrkProjectFolder(KoString& folder) {
    if (KoCv::ErrorStatus status = KoCvBrkAppMgr::checkServerConnection())
        return status;
    // Read into a local first, so the caller's folder keeps its old value when the call fails.
    KoString read;
    if (FAILED(KoCvBrkAppMgr::comClient()->getBrkProjectFolder(&read, nullptr)))
        return failed(KoCv::eProjectSettingInvalid, 274);
    folder = read;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::setBrkActiveProject(const KoString& projectName) {
    if (KoCv::ErrorStatus status = KoCvBrkAppMgr::checkServerConnection())
        return status;
    const KoString copy = projectName;
    if (FAILED(KoCvBrkAppMgr::comClient()->setBrkActiveProject(copy, nullptr)))
        return failed(KoCv::eProjectSettingInvalid, 292);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::getBrkActiveProjectFullName(KoString& fullName) {
    if (KoCv::ErrorStatus status = KoCvBrkAppMgr::checkServerConnection())
        return status;
    KoString read;
    if (FAILED(KoCvBrkAppMgr::comClient()->getBrkActiveProjectFullName(&read, nullptr)))
        return failed(KoCv::eProjectSettingInvalid, 305);
    fullName = read;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::getBrkProjectFullNameCollection(CStringArray& names) {
    if (KoCv::ErrorStatus status = KoCvBrkAppMgr::checkServerConnection())
        return status;
    KoCvBrkAppMgr::comClient()->getBrkProjectFullNameCollection(names, nullptr);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::getBrkProjectCollection(IUnknown** collection) {
    BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient();
    // No connection check is made here, so eOk alone does not prove that a collection came back; a
    // caller can tell by setting its pointer to null beforehand.
    if (!client)
        return KoCv::eOk;
    if (FAILED(client->getBrkProjectCollection(collection)))
        return failed(KoCv::eProjectSettingInvalid, 327);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::setBrkProjectToBeActive(const KoString& projectName) {
    mPendingProject = projectName;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::setBrkProjectFolder(const KoString& /*folder*/) {
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkProjMgr::applyActiveProject() {
    if (mPendingProject.isEmpty())
        return KoCv::eOk;
    bool canChange = false;
    if (KoCv::ErrorStatus status =
            KoCvBrkAppMgr::instance().projMgr().canChangeBrkActiveProject(canChange))
        return status;
    if (!canChange)
        return KoCv::eProjectChangeWithOpenDocuments;
    KoCv::ErrorStatus status = setBrkActiveProject(mPendingProject);
    // Any failure keeps the name for another attempt. With one document open the call has already
    // returned above; with none, the name is sent and then emptied, so a repeated call does
    // nothing.
    if (status == KoCv::eOk)
        mPendingProject = KoString();
    return status;
}

// Connecting the model server, keeping it connected and letting it go.

#include <memory>

#include "kocore/KoApDocManager.h"
#include "kocore/KoInteropPath.h"
#include "kodb/KoDbDatabase.h"
#include "kopal/KoPal.h"
#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvServerPaths.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorScope.h"

namespace {
constexpr const char* kFile = "BrkAppMgr";

// Null at load; made by initialize in desktop mode, gone at uninitialize or
// with the manager. The slot itself is never destroyed: the module-wide
// managers are destroyed at process exit after statics built later than they
// were, and the server manager's destructor still deletes the client here.
std::unique_ptr<BrkDrawingManagerCOM>& comClientSlot() {
    static auto* client = new std::unique_ptr<BrkDrawingManagerCOM>;
    return *client;
}

KoString& cachedManifestPath() {
    static KoString path;
    return path;
}

bool interoperabilityInstalled() {
    KoString folder;
    KoString installed;
    return koediGetBriskenInteroperabilityPath(false, KoString(), folder, installed) == Vorn::eOk &&
           !installed.isEmpty();
}
} // namespace

BrkDrawingManagerCOM* KoCvBrkAppMgr::comClient() {
    return comClientSlot().get();
}

KoCv::ErrorStatus KoCvBrkAppMgr::checkServerConnection() {
    if (!comClient()) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kFile, 218);
        return KoCv::eBriskenOrServerNotAvailable;
    }
    return comClient()->checkConnection();
}

bool KoCvBrkAppMgr::serverReachable() {
    return koIsMerrowDoc() || (comClient() && comClient()->checkConnection() == KoCv::eOk);
}

// A reconnection that leaves the server unreachable answers 5: the caller's
// server work would fail anyway, and it must not take the attempt for success.
KoCv::ErrorStatus KoCvBrkAppMgr::checkConnectBriskenStatus() {
    if (!comClient()) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kFile, 1973);
        return KoCv::eBriskenOrServerNotAvailable;
    }
    KoCv::ErrorStatus status = comClient()->checkConnection();
    if (status != KoCv::eBriskenOrServerNotAvailable)
        return status;
    if (!interoperabilityInstalled())
        return KoCv::eBriskenOrServerNotAvailable;
    KoCvBrkAppMgr& current = instance();
    current.initialize();
    if (checkServerConnection() != KoCv::eOk)
        return KoCv::eBriskenOrServerNotAvailable;
    reopenLostDocuments();
    return KoCv::eOk;
}

// Every drawing whose server document died with the old server gets it back
// from the drawing (or a new one when it was never stored), and so does the
// current drawing, unless it is being opened (its open follows).
void KoCvBrkAppMgr::reopenLostDocuments() {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* current = documents ? documents->curDocument() : nullptr;
    KoDbDatabase* currentDatabase =
        current && !instance().isDwgBeingOpened() ? current->database() : nullptr;
    if (currentDatabase)
        bdrWrapper(currentDatabase, true, false);
    // By database, not by position: a reopen may run requests that change the list.
    std::vector<KoDbDatabase*> lost;
    for (const auto& wrapper : mWrappers)
        if (wrapper->hasLostDocument() ||
            (wrapper->database() == currentDatabase && wrapper->drawingDocumentId() == 0))
            lost.push_back(wrapper->database());
    for (KoDbDatabase* database : lost) {
        KoCvBdrWrapper* wrapper = bdrWrapper(database, false, false);
        KoApDocument* document = documents ? documents->document(database) : nullptr;
        if (wrapper && wrapper->drawingDocumentId() == 0)
            wrapper->reopenLostDocument(document ? document->fileName().c_str() : nullptr);
    }
}

// The wrappers' ids were numbered by the server that made them; once another
// server answers, none of them may reach it under an id it numbered for
// someone else.
void KoCvBrkAppMgr::loseDocumentsOfOtherServers() {
    const std::uint64_t server = comClient() ? comClient()->serverInstance() : 0;
    if (server == mDocumentsServer)
        return;
    for (const auto& wrapper : mWrappers)
        wrapper->loseDocument();
    mDocumentsServer = server;
}

KoCv::ErrorStatus KoCvBrkAppMgr::initialize() {
    KoCv::ErrorScope errorScope;
    if (!comClient() && !koIsMerrowDoc())
        comClientSlot() = std::make_unique<BrkDrawingManagerCOM>();
    if (KoCv::ErrorStatus status = connectDrawingViewServer())
        return status;
    loseDocumentsOfOtherServers();
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        host->briskenServerConnected();
    if (KoCv::ErrorStatus status = checkConnectBriskenStatus())
        return status;
    if (!mChangeDefinitionsRegistered) {
        mChangeDefinitions.registerAll();
        mChangeDefinitionsRegistered = true;
    }
    if (FAILED(mRequestMgr.registerRequests())) {
        KoCv::addError(KoCv::eCreateRequestFailed, kFile, 2134);
        return KoCv::eCreateRequestFailed;
    }
    configGsManager();
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkAppMgr::connectDrawingViewServer() {
    if (!comClient()) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kFile, 190);
        return KoCv::eBriskenOrServerNotAvailable;
    }
    const bool prepare = comClient()->ensureServerReady(false) != KoCv::eOk;
    KoString path;
    dlKoViewServerManifestPath(path);
    if (comClient()->connectDrawingManager(path, false, prepare) != KoCv::eOk) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kFile, 190);
        return KoCv::eBriskenOrServerNotAvailable;
    }
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkAppMgr::dlKoViewServerManifestPath(KoString& path) {
    KoString& cached = cachedManifestPath();
    if (cached.isEmpty()) {
        KoString manifest = KoCvServerPaths::drawingViewServerManifest();
        if (manifest.isEmpty())
            return KoCv::eServerHostNotAvailable;
        cached = manifest;
    }
    path = cached;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkAppMgr::getDlKoViewServerManifestPath(KoString& path) {
    if (koIsMerrowDoc())
        return KoCv::eNeedsModelServer;
    return dlKoViewServerManifestPath(path);
}

// A server found gone is not started again only to be let go. The next
// initialize registers the definitions again: without them every request
// of a second start would fail.
KoCv::ErrorStatus KoCvBrkAppMgr::uninitialize() {
    mChangeDefinitions.clear();
    mChangeDefinitionsRegistered = false;
    if (!comClient()) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kFile, 1973);
        return KoCv::eOk;
    }
    if (comClient()->checkConnection() == KoCv::eBriskenOrServerNotAvailable)
        return KoCv::eOk;
    if (koIsMerrowDoc())
        return KoCv::eNeedsModelServer;
    disconnectServer();
    return KoCv::eOk;
}

void KoCvBrkAppMgr::disconnectServer() {
    if (!comClient())
        return;
    comClient()->disconnect();
    comClientSlot().reset();
}

KoCv::ErrorStatus KoCvBrkAppMgr::getFilesEnumerator(std::uint32_t documentId,
                                                    KoArray<KoString>& names) {
    if (koIsMerrowDoc())
        return KoCv::eNeedsModelServer;
    if (KoCv::ErrorStatus status = checkServerConnection())
        return status;
    names.removeAll();
    comClient()->getFilesEnumerator(documentId, names, nullptr);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBrkAppMgr::getExpModelList(const wchar_t* name, KoArray<CString>& models) {
    if (koIsMerrowDoc())
        return KoCv::eNeedsModelServer;
    models.removeAll();
    if (!comClient())
        return KoCv::eOk;
    if (FAILED(comClient()->getExpModelList(KoString(name), models)))
        return KoCv::eGeneralError;
    return KoCv::eOk;
}

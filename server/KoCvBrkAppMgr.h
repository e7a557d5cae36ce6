#pragma once
// The application manager of one back end: connects the module to the model
// server and keeps it connected, owns the server-drawing wrapper of every host
// database and turns the host's drawing events into work on the wrappers. Two
// managers live for the whole process, the server one and the in-process one;
// instance() picks by the document mode at each call.

#include <memory>
#include <vector>

#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "requests/KoCvChangeDefinitions.h"
#include "requests/KoCvRequestMgr.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkProjMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "shell/IKoCvBrkAppMgr.h"
#include "shell/KoCvErrorStatus.h"

class BrkDrawingManagerCOM;
class KoDbDatabase;

class KoCvBrkAppMgr : public IKoCvBrkAppMgr {
public:
    KoCvBrkAppMgr();
    ~KoCvBrkAppMgr() override;
    KoCvBrkAppMgr(const KoCvBrkAppMgr&) = delete;
    KoCvBrkAppMgr& operator=(const KoCvBrkAppMgr&) = delete;

    static KoCvBrkAppMgr& instance();
    // The in-process manager of cloud-model mode, which instance() answers
    // while koIsMerrowDoc() is true; handed over by the module's start-up
    // wiring when it builds the manager (its layer sits above this one).
    static void registerInProcessMgr(KoCvBrkAppMgr* manager);

    // IKoCvBrkAppMgr
    KoCv::ErrorStatus checkConnectBriskenStatus() override;
    KoCv::ErrorStatus processUndoRedo(KoDbDatabase* database, bool undo,
                                      std::uint32_t& count) override;
    void dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName) override;
    void dxfInComplete(KoDbDatabase* database) override;
    void beginSave(KoDbDatabase* database, const wchar_t* fileName) override;
    void databaseToBeDestroyed(KoDbDatabase* database) override;
    void destroyBdrWrapper(KoDbDatabase* database) override;
    KoCv::ErrorStatus initialize() override;
    KoCv::ErrorStatus uninitialize() override;
    KoCvDrawingMgr& drawingMgr() override;
    KoCvBdrWrapper* bdrWrapper(KoDbDatabase* database, bool create, bool open) override;
    KoCv::ErrorStatus clearNonworkingDatabasesTransactions(KoDbDatabase* workingDatabase) override;
    bool hasCorvaneDocumentOpened(const KoDbDatabase* database) const override;
    KoCv::ErrorStatus clearAllTransactions() const override;
    // A new wrapper, not yet in the list.
    virtual std::unique_ptr<KoCvBdrWrapper> createBdrWrapper(KoDbDatabase* database);

    KoCvBrkProjMgr& projMgr() { return mProjMgr; }
    KoCvRequestMgr& requestMgr() { return mRequestMgr; }
    KoCvChangeDefinitions& changeDefinitions() { return mChangeDefinitions; }

    bool isDwgBeingOpened() const { return !mDwgBeingOpened.isEmpty(); }
    void setDwgBeingOpened(const KoString& name) { mDwgBeingOpened = name; }
    void resetDwgBeingOpened() { mDwgBeingOpened = KoString(); }

    // For other modules.
    static KoCv::ErrorStatus getFilesEnumerator(std::uint32_t documentId, KoArray<KoString>& names);
    static KoCv::ErrorStatus getDlKoViewServerManifestPath(KoString& path);
    static KoCv::ErrorStatus getExpModelList(const wchar_t* name, KoArray<CString>& models);

    // The first step of every server operation: 5 without a COM client or
    // with the server gone. Never reconnects.
    static KoCv::ErrorStatus checkServerConnection();
    static KoCv::ErrorStatus dlKoViewServerManifestPath(KoString& path);
    static KoCv::ErrorStatus connectDrawingViewServer();
    // The process-wide COM client; null outside initialize and uninitialize.
    static BrkDrawingManagerCOM* comClient();

    // The server manager, one of the module-wide objects built at attach.
    static KoCvBrkAppMgr msServerMgr;

protected:
    // The one wrapper list step both back ends share: owner, database, and
    // the database registered with the object library.
    static std::unique_ptr<KoCvBdrWrapper> registered(std::unique_ptr<KoCvBdrWrapper> wrapper);
    // Installs the process's graphics host into the object library.
    static void configGsManager();

private:
    // Whether a wrapper's document may still be alive, asked without
    // reconnecting: always in-process, else while the server runs.
    static bool serverReachable();
    // Gives the wrappers that lost their document (and the current
    // document's) a live document after the server came back.
    void reopenLostDocuments();
    // Marks every wrapper's document lost when the connected server is not
    // the one the documents were opened on.
    void loseDocumentsOfOtherServers();
    void destroyBdrWrappers();
    void disconnectServer();

    std::vector<std::unique_ptr<KoCvBdrWrapper>> mWrappers;
    KoCvBrkProjMgr mProjMgr{this};
    KoCvDrawingMgr mDrawingMgr{this};
    KoCvChangeDefinitions mChangeDefinitions{this};
    bool mChangeDefinitionsRegistered = false;
    KoCvRequestMgr mRequestMgr{this};
    KoString mDwgBeingOpened;
    // The server (BrkDrawingManagerCOM::serverInstance) whose documents the
    // wrappers hold.
    std::uint64_t mDocumentsServer = 0;
};

#pragma once
// The application manager of one back end: owns the server-drawing wrapper of
// every host database. Two managers live for the whole process, the server one
// and the in-process one; instance() picks by the document mode at each call.
// Operations whose back-end work is not built yet answer E_NOTIMPL and do
// nothing; the wrapper list is real.

#include <memory>
#include <vector>

#include "server/KoCvBrkProjMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "shell/KoCvErrorStatus.h"
#include "win/WinTypes.h"

class KoCvBdrWrapper;
class KoDbDatabase;

class KoCvBrkAppMgr {
public:
    KoCvBrkAppMgr();
    virtual ~KoCvBrkAppMgr();
    KoCvBrkAppMgr(const KoCvBrkAppMgr&) = delete;
    KoCvBrkAppMgr& operator=(const KoCvBrkAppMgr&) = delete;

    static KoCvBrkAppMgr& instance();

    virtual HRESULT checkConnectBriskenStatus();
    virtual void databaseToBeDestroyed(KoDbDatabase* database);
    virtual void destroyBdrWrapper(KoDbDatabase* database);
    virtual HRESULT initialize();
    virtual HRESULT uninitialize();
    virtual KoCvDrawingMgr& drawingMgr();
    // Finds the database's wrapper; makes one when create is set.
    virtual KoCvBdrWrapper* bdrWrapper(KoDbDatabase* database, bool create, bool open);
    // Whether a server document is open for the database (null: any database).
    virtual bool hasCorvaneDocumentOpened(const KoDbDatabase* database) const;
    // Clears the server's transactions and every open wrapper's counters; not
    // built yet: answers eGeneralError and does nothing.
    virtual KoCv::ErrorStatus clearAllTransactions() const;
    virtual std::unique_ptr<KoCvBdrWrapper> createBdrWrapper(KoDbDatabase* database);

    KoCvBrkProjMgr& projMgr() { return mProjMgr; }

    // The server manager, one of the module-wide objects built at attach.
    static KoCvBrkAppMgr msServerMgr;

protected:
    // Registers a new wrapper's database with the object library; answers the wrapper.
    static std::unique_ptr<KoCvBdrWrapper> registered(std::unique_ptr<KoCvBdrWrapper> wrapper);

private:
    std::vector<std::unique_ptr<KoCvBdrWrapper>> mWrappers;
    KoCvBrkProjMgr mProjMgr{this};
    KoCvDrawingMgr mDrawingMgr{this};
};

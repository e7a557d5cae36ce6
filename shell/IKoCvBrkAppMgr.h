#pragma once
// The application manager as the layers below the back ends reach it: the
// manager of the current document mode (the model server's, or the in-process
// one in cloud-model mode), which owns the server-drawing wrapper of every
// host database and turns the host's drawing events into work on them. The
// operations keep the manager's own order.

#include <cstdint>

#include "shell/KoCvErrorStatus.h"

class IKoCvBdrWrapper;
class IKoCvDrawingMgr;
class KoDbDatabase;

class IKoCvBrkAppMgr {
protected:
    // First in the order; the managers live for the whole process.
    virtual ~IKoCvBrkAppMgr() = default;

public:
    // Tests the server and starts it again when it has gone; 5 when it can
    // be neither reached nor restarted.
    virtual KoCv::ErrorStatus checkConnectBriskenStatus() = 0;
    // The count is not used.
    virtual KoCv::ErrorStatus processUndoRedo(KoDbDatabase* database, bool undo,
                                              std::uint32_t& count) = 0;
    virtual void dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName) = 0;
    virtual void dxfInComplete(KoDbDatabase* database) = 0;
    virtual void beginSave(KoDbDatabase* database, const wchar_t* fileName) = 0;
    virtual void databaseToBeDestroyed(KoDbDatabase* database) = 0;
    virtual void destroyBdrWrapper(KoDbDatabase* database) = 0;
    virtual KoCv::ErrorStatus initialize() = 0;
    virtual KoCv::ErrorStatus uninitialize() = 0;
    virtual IKoCvDrawingMgr& drawingMgr() = 0;
    // Finds the database's wrapper; makes one when create is set; with open,
    // makes sure it has a server document.
    virtual IKoCvBdrWrapper* bdrWrapper(KoDbDatabase* database, bool create, bool open) = 0;
    // Clears the undo and redo counters of every other drawing's wrapper.
    virtual KoCv::ErrorStatus
    clearNonworkingDatabasesTransactions(KoDbDatabase* workingDatabase) = 0;
    // Whether a server document is open for the database (null: any
    // database). Never starts a server.
    virtual bool hasCorvaneDocumentOpened(const KoDbDatabase* database) const = 0;
    virtual KoCv::ErrorStatus clearAllTransactions() const = 0;
};

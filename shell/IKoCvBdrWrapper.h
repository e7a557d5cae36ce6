#pragma once
// The server-drawing wrapper as the layers below the back ends reach it: the
// module's handle on the one server drawing document of a host database,
// found through the application manager (IKoCvBrkAppMgr::bdrWrapper). The
// operations keep the wrapper's own order; the wrapper's owner, database and
// document id follow them.

#include <cstdint>

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

class IKoCvBrkAppMgr;
class KoDbDatabase;
struct KoDbViewRepStandardInfo;

class IKoCvBdrWrapper {
protected:
    // First in the order; the application manager owns its wrappers.
    virtual ~IKoCvBdrWrapper() = default;

public:
    // A document id is set and the current manager reports the server up.
    virtual bool isDocumentOpen() const = 0;
    // Opens the document stored in the drawing; a drawing without one keeps id 0.
    virtual KoCv::ErrorStatus open(const wchar_t* fileName, KoDbDatabase* database) = 0;
    virtual KoCv::ErrorStatus close() = 0;
    // Stores the document in the host drawing when it changed since the last save.
    virtual KoCv::ErrorStatus save(const wchar_t* fileName) = 0;
    virtual KoCv::ErrorStatus createNewDocument() = 0;
    // Resets the counters; 1 when the host can no longer undo (or redo) what
    // the counters still count.
    virtual KoCv::ErrorStatus clearUndoRedo(bool undo, bool redo) = 0;
    // The drawing's bulletin (made when create is set); the id is also returned.
    virtual KoDbObjectId bulletinId(KoDbObjectId& out, bool create) = 0;
    virtual bool isQviFile(const KoString& name) const = 0;
    // One committed outermost server transaction.
    virtual void onTransaction() = 0;
    virtual std::uint32_t transactionCount() const = 0;
    virtual void onUndoRedo(bool undo) = 0;
    virtual bool isModified() const = 0;
    virtual void markSaved() = 0;
    virtual std::uint32_t undoCount() const = 0;
    virtual std::uint32_t redoCount() const = 0;
    virtual void resetUndoRedo() = 0;
    virtual KoCv::ErrorStatus getStandardSettings(KoDbViewRepStandardInfo& info, bool& outdated,
                                                  bool& updateModeDiffers) = 0;
    virtual KoCv::ErrorStatus syncStandardSettings() = 0;
    // Removes every trace of the server document from the host drawing.
    virtual KoCv::ErrorStatus detach() = 0;

    // The application manager that made the wrapper.
    virtual IKoCvBrkAppMgr& owner() const = 0;
    virtual KoDbDatabase* database() const = 0;
    // 0 while no server document is open.
    virtual std::uint32_t drawingDocumentId() const = 0;
};

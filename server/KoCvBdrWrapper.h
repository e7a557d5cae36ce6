#pragma once
// The module's handle on the one server drawing document of a host database.
// The drawing carries the document as stored data: opening unpacks it into a
// temporary file that the server opens, saving has the server write the file
// and packs it back, closing deletes the file. The wrapper counts the server
// transactions for the host's undo and redo and owns the drawing's change
// bulletin, on which the scoped server transactions record their undo entries.

#include <cstdint>

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/KoCvErrorStatus.h"

class KoCvBrkAppMgr;
class KoDbDatabase;
struct KoDbViewRepStandardInfo;

class KoCvBdrWrapper : public IKoCvBdrWrapper {
public:
    KoCvBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database);
    ~KoCvBdrWrapper() override;
    KoCvBdrWrapper(const KoCvBdrWrapper&) = delete;
    KoCvBdrWrapper& operator=(const KoCvBdrWrapper&) = delete;

    // IKoCvBdrWrapper
    bool isDocumentOpen() const override;
    KoCv::ErrorStatus open(const wchar_t* fileName, KoDbDatabase* database) override;
    KoCv::ErrorStatus close() override;
    KoCv::ErrorStatus save(const wchar_t* fileName) override;
    KoCv::ErrorStatus createNewDocument() override;
    KoCv::ErrorStatus clearUndoRedo(bool undo, bool redo) override;
    KoDbObjectId bulletinId(KoDbObjectId& out, bool create) override;
    bool isQviFile(const KoString& name) const override;
    void onTransaction() override;
    std::uint32_t transactionCount() const override { return mTransactionCount; }
    void onUndoRedo(bool undo) override;
    bool isModified() const override;
    void markSaved() override;
    std::uint32_t undoCount() const override { return mUndoCount; }
    std::uint32_t redoCount() const override { return mRedoCount; }
    void resetUndoRedo() override;
    KoCv::ErrorStatus getStandardSettings(KoDbViewRepStandardInfo& info, bool& outdated,
                                          bool& updateModeDiffers) override;
    KoCv::ErrorStatus syncStandardSettings() override;
    KoCv::ErrorStatus detach() override;

    KoDbDatabase* database() const override { return mDatabase; }
    std::uint32_t drawingDocumentId() const override { return mDocumentId; }
    IKoCvBrkAppMgr& owner() const override;
    // Tells this wrapper's document apart from those of wrappers made before
    // or after it at the same address, and from the one it lost.
    std::uint64_t serial() const { return mSerial; }

    static KoCv::ErrorStatus openEmbeddedDocument(KoDbDatabase* database,
                                                  std::uint32_t& documentId);
    static KoCv::ErrorStatus closeDocument(std::uint32_t& documentId);

    // The server that held the document has gone: its id means nothing to
    // the next server, and the counters counted transactions that died with
    // it. The wrapper keeps no id (so no call reaches another drawing's
    // document under it), drops the file the dead server had open, and is
    // marked to get its document back.
    void loseDocument();
    // Lost with a server, or not opened because the server was gone.
    bool hasLostDocument() const { return mDocumentLost; }
    // Gets the document back from the drawing, or a new one when the drawing
    // holds none; a drawing whose stored document cannot be opened is left
    // without one (and gets no empty one in its place).
    KoCv::ErrorStatus reopenLostDocument(const wchar_t* fileName);
    // Whether the document the drawing stores was looked for (by the open
    // of the drawing, or later).
    bool hasReadStoredDocument() const { return mStoredDocumentRead; }

protected:
    void setDrawingDocumentId(std::uint32_t id) { mDocumentId = id; }

private:
    KoCv::ErrorStatus purgeInvalidViews();
    // Older documents: the projected views' inherit-scale flag read anew from the server.
    KoCv::ErrorStatus upgradeOldDocument();
    // Every view rep records whether it was out of date at this save.
    void storeDirtyBeforeSaveFlags();
    // Deletes a document file the server is done with (nothing for an empty name).
    static void removeDocumentFile(const KoString& name);
    // openEmbeddedDocument that also tells the file the server opened.
    static KoCv::ErrorStatus openStoredDocument(KoDbDatabase* database, std::uint32_t& documentId,
                                                KoString& file);

    KoCvBrkAppMgr* mOwner;
    KoDbDatabase* mDatabase;
    KoDbObjectId mBulletinId;
    std::uint32_t mDocumentId = 0;
    std::uint32_t mUndoCount = 0;
    std::uint32_t mRedoCount = 0;
    std::uint32_t mTransactionCount = 0;
    std::uint32_t mSavedTransactionCount = 0;
    // A new change after undoing past the last save: the saved state cannot
    // come back by counting, so the document stays modified until saved.
    bool mSavedStateLost = false;
    bool mLoadFailed = false;
    bool mDocumentLost = false;
    bool mStoredDocumentRead = false;
    // The file the server has the document in, once known (opened from the
    // drawing, or saved); removed when the server is lost with it.
    KoString mDocumentFile;
    std::uint64_t mSerial;
};

// Opening, saving and closing the server document stored in a host drawing.

#include <filesystem>
#include <map>
#include <system_error>

#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "requests/KoCvDeleteViewsOrSheetRequestContext.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvServerModeGuard.h"
#include "shell/KoCorvaneRedirections.h"
#include "shell/KoCvErrorList.h"
#include "velmirobj/KoCvBdrStorageUtil.h"
#include "velmirobj/KoDbBdrStorage.h"
#include "velmirobj/KoDbCorvaneBulletin.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "win/Utf16.h"

namespace {
constexpr const char* kFile = "BdrWrapper";
constexpr int kDeleteViewsOrSheetRequest = 12;

KoCvDrawingMgr& currentDrawingMgr() {
    return KoCvBrkAppMgr::instance().drawingMgr();
}

// Asks without reconnecting; only this one status counts as gone.
bool serverGone() {
    return KoCvBrkAppMgr::checkServerConnection() == KoCv::eBriskenOrServerNotAvailable;
}
} // namespace

void KoCvBdrWrapper::removeDocumentFile(const KoString& name) {
    if (name.isEmpty())
        return;
    // The error_code overload reports a missing or locked file here instead of throwing, so a
    // leftover file does not fail the open or close around it.
    std::error_code ignored;
    std::filesystem::remove(win::toUtf8(name.str()), ignored);
}

KoCv::ErrorStatus KoCvBdrWrapper::openEmbeddedDocument(KoDbDatabase* database,
                                                       std::uint32_t& documentId) {
    KoString file;
    return openStoredDocument(database, documentId, file);
}

// Both outputs are written only on success. A drawing that stores nothing also answers eOk, with
// documentId untouched, so callers must pass in 0 and test for 0 afterwards to tell the two apart.
KoCv::ErrorStatus KoCvBdrWrapper::openStoredDocument(KoDbDatabase* database,
                                                     std::uint32_t& documentId, KoString& opened) {
    if (!database)
        return KoCv::eBriskenServerNotAvailable;
    if (!KoDbBdrStorage::hasBdrStorage(database))
        return KoCv::eOk;
    if (serverGone())
        return KoCv::eBriskenNotAvailable;
    KoCvServerModeGuard serverMode;
    KoString file = KoCvBdrStorageUtil::bdrFileName(database, false, true);
    // When unpacking to the first name fails, a second name, asked for with the first flag set,
    // gets one more try, and its status is the one returned.
    if (KoCvBdrStorageUtil::unpack(database, file) != Vorn::eOk) {
        file = KoCvBdrStorageUtil::bdrFileName(database, true, true);
        if (Vorn::ErrorStatus status = KoCvBdrStorageUtil::unpack(database, file))
            return static_cast<KoCv::ErrorStatus>(status);
    }
    KoCorvaneRedirections::transferRedirectionsInfoToBrk(database, file);
    std::uint32_t id = 0;
    // An id of 0 stands for no document throughout the wrapper, so a successful call that yields 0
    // is treated as a failure, and the unpacked copy is deleted.
    if (currentDrawingMgr().openCachedDrawingDoc(file, true, id) != KoCv::eOk || id == 0) {
        removeDocumentFile(file);
        return KoCv::eCreateViewSketchFailed;
    }
    documentId = id;
    opened = file;
    return KoCv::eOk;
}

// An unreachable server is reported even for id 0. When the server refuses to close, the id and
// the file are both kept, so the call can be repeated.
KoCv::ErrorStatus KoCvBdrWrapper::closeDocument(std::uint32_t& documentId) {
    if (serverGone())
        return KoCv::eBriskenNotAvailable;
    if (documentId == 0)
        return KoCv::eOk;
    KoCvServerModeGuard serverMode;
    KoString file;
    // The name has to be fetched while the id is still valid; the file itself can go only after
    // the server has closed it.
    currentDrawingMgr().getDrawingDocName(documentId, file, nullptr);
    if (currentDrawingMgr().closeDrawingDoc(documentId, false, nullptr) != KoCv::eOk)
        return KoCv::eCreateViewSketchFailed;
    documentId = 0;
    removeDocumentFile(file);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBdrWrapper::open(const wchar_t* /*fileName*/, KoDbDatabase* database) {
    // Set before the attempt, so a failed read counts as well and bdrWrapper() does not repeat it
    // on each call.
    mStoredDocumentRead = true;
    if (KoCv::ErrorStatus status = openStoredDocument(database, mDocumentId, mDocumentFile)) {
        // Makes createNewDocument() answer eOk without creating anything, which keeps an empty
        // document from taking the place of a stored one that could not be opened.
        mLoadFailed = true;
        // Not a fault of the stored document: the next server opens it.
        if (status == KoCv::eBriskenNotAvailable)
            mDocumentLost = true;
        return status;
    }
    if (mDocumentId == 0)
        return KoCv::eOk;
    purgeInvalidViews();
    upgradeOldDocument();
    if (!KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(mDatabase).isNull())
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(mDatabase, true, KoString());
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBdrWrapper::reopenLostDocument(const wchar_t* fileName) {
    // Cleared first because createNewDocument() does nothing while mLoadFailed is set; a failing
    // open() sets the flags again as needed.
    mDocumentLost = false;
    mLoadFailed = false;
    if (KoCv::ErrorStatus status = open(fileName, mDatabase))
        return status;
    // An open that answers 0 without a document found none stored.
    return mDocumentId != 0 ? KoCv::eOk : createNewDocument();
}

// In Merrow mode only the model space view manager is dropped, and the document id stays.
// Otherwise a failed close returns before the active project is reapplied.
KoCv::ErrorStatus KoCvBdrWrapper::close() {
    KoDbViewRepModelSpaceViewMgrMap::get().removeModelSpaceViewMgr(mDatabase);
    if (koIsMerrowDoc())
        return KoCv::eOk;
    if (KoCv::ErrorStatus status = closeDocument(mDocumentId))
        return status;
    mOwner->projMgr().applyActiveProject();
    return KoCv::eOk;
}

// The drawing is marked saved only once its document is really packed into it:
// a failed pack leaves it modified, so the next save tries again.
KoCv::ErrorStatus KoCvBdrWrapper::save(const wchar_t* /*fileName*/) {
    if (mDocumentId == 0)
        return KoCv::eOk;
    if (serverGone() || !mDatabase)
        return KoCv::eBriskenNotAvailable;
    // Runs ahead of the unmodified check below, so the flags are refreshed even when the document
    // itself needs no writing.
    storeDirtyBeforeSaveFlags();
    KoString name;
    {
        KoCvServerModeGuard serverMode;
        currentDrawingMgr().getDrawingDocName(mDocumentId, name, nullptr);
    }
    if (!name.isEmpty() && !isModified())
        return KoCv::eOk;
    // An empty name means the document has no file yet. With 0 transactions there is nothing to
    // store; with 3, say, it is named here, written, packed and marked saved.
    if (name.isEmpty()) {
        if (mTransactionCount == 0)
            return KoCv::eOk;
        name = KoCvBdrStorageUtil::bdrFileName(mDatabase, true, false);
        currentDrawingMgr().setDrawingDocName(mDocumentId, name, nullptr);
    }
    if (currentDrawingMgr().saveDrawingDoc(mDocumentId, nullptr) != KoCv::eOk)
        return KoCv::eCreateViewSketchFailed;
    // Recorded before packing, so the file is known, and can be removed when the server is lost,
    // even if the pack fails.
    mDocumentFile = name;
    if (Vorn::ErrorStatus packed = KoCvBdrStorageUtil::pack(mDatabase, name))
        return static_cast<KoCv::ErrorStatus>(packed);
    markSaved();
    return KoCv::eOk;
}

namespace {
// The server's global styles stay off while a new document is made.
class GlobalStylesOff {
public:
    explicit GlobalStylesOff(KoCvDrawingMgr& drawings)
        : mDrawings(drawings), mTurnedOff(drawings.disableGlobalStyles(true) == KoCv::eOk) {}
    ~GlobalStylesOff() {
        // Switched back on only if the constructor's switch-off succeeded.
        if (mTurnedOff)
            mDrawings.disableGlobalStyles(false);
    }
    GlobalStylesOff(const GlobalStylesOff&) = delete;
    GlobalStylesOff& operator=(const GlobalStylesOff&) = delete;

private:
    KoCvDrawingMgr& mDrawings;
    bool mTurnedOff;
};
} // namespace

KoCv::ErrorStatus KoCvBdrWrapper::createNewDocument() {
    if (mLoadFailed)
        return KoCv::eOk;
    std::uint32_t created = 0;
    {
        GlobalStylesOff stylesOff(mOwner->drawingMgr());
        mOwner->drawingMgr().addNewDrawingDocument(KoString(), true, created, nullptr);
    }
    KoCvBrkAppMgr::instance().clearNonworkingDatabasesTransactions(mDatabase);
    if (created == 0) {
        KoCv::addError(KoCv::eCreateDrawingDocumentFailed, kFile, 366);
        return KoCv::eCreateDrawingDocumentFailed;
    }
    mDocumentId = created;
    if (KoCv::ErrorStatus status = mOwner->drawingMgr().setVornDWG(mDocumentId, true))
        return status;
    return syncStandardSettings();
}

KoCv::ErrorStatus KoCvBdrWrapper::detach() {
    if (!mDatabase)
        return KoCv::eOk;
    if (!mBulletinId.isNull()) {
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(mBulletinId, KoDbOpenMode::kForWrite);
        if (bulletin.object())
            bulletin->erase();
    }
    KoDbCorvaneMappingsUtil::removeAllBdrSheetIdsFromMappings(mDatabase);
    // The result is ignored, so the stored document is cleared from the drawing even when the
    // server is gone and cannot close its copy.
    closeDocument(mDocumentId);
    KoDbBdrStorage::clearRootStorageFromDb(mDatabase, false);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBdrWrapper::purgeInvalidViews() {
    if (!mDatabase)
        return KoCv::eGeneralError;
    std::vector<std::uint32_t> sheetIds;
    std::vector<std::uint64_t> viewIds;
    KoDbCorvaneMappingsUtil::getInvalidIdsFromMappings(mDatabase, sheetIds, viewIds);
    if (sheetIds.empty() && viewIds.empty())
        return KoCv::eOk;
    // All deletions go out in one request, grouped by sheet: invalid sheet 3 and invalid views 10
    // and 11 on sheet 5 give entry 3 with deleteSheet set and entry 5 listing both views.
    KoCvDeleteViewsOrSheetRequestContext context(mDatabase);
    for (std::uint32_t sheetId : sheetIds)
        context.entry(sheetId).deleteSheet = true;
    for (std::uint64_t viewId : viewIds)
        context.entry(KoDbViewRepUtil::getSheetIdFromViewId(mDatabase, viewId))
            .viewIds.push_back(viewId);
    HRESULT result = KoCvBrkAppMgr::instance().requestMgr().executeRequest(
        mDocumentId, kDeleteViewsOrSheetRequest, &context);
    return FAILED(result) ? KoCv::eGeneralError : KoCv::eOk;
}

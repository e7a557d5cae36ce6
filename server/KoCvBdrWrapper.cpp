/*
 * Ties a host database to its document on the server: it closes or abandons that document, counts
 * transactions to know whether there are unsaved changes, keeps the bulletin object and brings the
 * view standard settings into line. A document id of 0 means that no document is open, and the
 * methods that need the server test it first. The counters are moved by onTransaction and
 * onUndoRedo, fixed as the saved state by markSaved and read by isModified. Losing the document
 * resets them all and gives the wrapper a new serial.
 */
#include "server/KoCvBdrWrapper.h"

#include <memory>

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbUndoHistory.h"
#include "kopal/KoPal.h"
#include "requests/BdrRequestsHelper.h"
#include "requests/KoCvViewStandardWord.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvServerTransaction.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoDbCorvaneBulletin.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"

namespace {
// Counts up before returning, so the first serial is 1 and 0 is never the first one given out.
std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

// Opens no document. The owner is kept by address and used again in the destructor, so it must
// outlive the wrapper.
KoCvBdrWrapper::KoCvBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database)
    : mOwner(&owner), mDatabase(database), mSerial(nextSerial()) {}

IKoCvBrkAppMgr& KoCvBdrWrapper::owner() const {
    return *mOwner;
}

// Scopes are forgotten first, even without a document, so that none keeps a pointer to a wrapper
// that is going away. The file is removed here only when the server is unavailable; after another
// failure it stays.
KoCvBdrWrapper::~KoCvBdrWrapper() {
    KoCvServerTransaction::forgetScopesOf(this);
    if (mDocumentId == 0)
        return;
    KoDbViewRepModelSpaceViewMgrMap::get().removeModelSpaceViewMgr(mDatabase);
    if (koIsMerrowDoc())
        return;
    const KoCv::ErrorStatus closed = closeDocument(mDocumentId);
    if (closed == KoCv::eOk)
        mOwner->projMgr().applyActiveProject();
    else if (closed == KoCv::eBriskenNotAvailable)
        removeDocumentFile(mDocumentFile); // no server is left to close it
}

bool KoCvBdrWrapper::isDocumentOpen() const {
    // Without a document the connection is not checked at all.
    return mDocumentId != 0 && KoCvBrkAppMgr::instance().checkConnectBriskenStatus() == KoCv::eOk;
}

void KoCvBdrWrapper::loseDocument() {
    if (mDocumentId != 0)
        mDocumentLost = true;
    // Transactions still open on the lost document died with it.
    KoCvServerTransaction::forgetScopesOf(this);
    // A serial noted before the loss no longer equals the wrapper's, which tells the old document
    // from a later one.
    mSerial = nextSerial();
    mDocumentId = 0;
    // Must come before the path is cleared, or there would be no name left to remove.
    removeDocumentFile(mDocumentFile);
    mDocumentFile = KoString();
    resetUndoRedo();
    mTransactionCount = 0;
    mSavedTransactionCount = 0;
    mSavedStateLost = false;
}

bool KoCvBdrWrapper::isQviFile(const KoString& name) const {
    static const KoString kExtension(L".qvi");
    if (name.isEmpty())
        return false;
    const std::wstring& text = name.str();
    // The sizes are unsigned, so subtracting 4 from a shorter length would wrap round. "part.QVI"
    // has 8 characters, gives tail 4 and matches; "qvi" is compared whole and does not.
    const std::size_t tail = text.size() < 4 ? 0 : text.size() - 4;
    return KoString(text.substr(tail)).equalsNoCase(kExtension);
}

// Saved at 5 and undone to 3, two new transactions bring the count back to 5 with different
// content. The flag set on the first of them keeps isModified true.
void KoCvBdrWrapper::onTransaction() {
    if (mTransactionCount < mSavedTransactionCount)
        mSavedStateLost = true;
    ++mTransactionCount;
    ++mUndoCount;
}

// Counts move only while there is something counted to undo or redo, so a
// host undo the counters never saw does not make them drift.
void KoCvBdrWrapper::onUndoRedo(bool undo) {
    // With 2 to undo, 0 to redo and a count of 2, one undo gives 1, 1 and 1, and a redo then
    // restores 2, 0 and 2.
    if (undo) {
        if (mUndoCount == 0)
            return;
        --mUndoCount;
        if (mTransactionCount > 0)
            --mTransactionCount;
        ++mRedoCount;
        return;
    }
    if (mRedoCount == 0)
        return;
    --mRedoCount;
    ++mUndoCount;
    ++mTransactionCount;
}

bool KoCvBdrWrapper::isModified() const {
    // Saved at 5, an undo gives 4 and counts as modified; the redo back to 5 does not.
    return mSavedStateLost || mTransactionCount != mSavedTransactionCount;
}

void KoCvBdrWrapper::markSaved() {
    mSavedTransactionCount = mTransactionCount;
    mSavedStateLost = false;
}

// Leaves the transaction counts alone, so isModified answers the same before and after.
void KoCvBdrWrapper::resetUndoRedo() {
    mUndoCount = 0;
    mRedoCount = 0;
}

KoCv::ErrorStatus KoCvBdrWrapper::clearUndoRedo(bool undo, bool redo) {
    if (!mDatabase)
        return KoCv::eGeneralError;
    if (!undo && !redo)
        return KoCv::eOk;
    KoApDocManager* documents = koDocManagerPtr();
    if (!documents)
        return KoCv::eGeneralError;
    // A database that no open document shows has no history to compare; the counters are kept.
    if (!documents->document(mDatabase))
        return KoCv::eOk;
    const KoDbUndoHistory& history = mDatabase->undoHistory();
    KoCv::ErrorStatus result = KoCv::eOk;
    // A counted undo that the host cannot perform means the two disagree. That is reported, but
    // the counters are still reset below, both of them whichever flag was given.
    if (undo && mUndoCount != 0 && !history.canUndo())
        result = KoCv::eGeneralError;
    if (redo && mRedoCount != 0 && !history.canRedo())
        result = KoCv::eGeneralError;
    resetUndoRedo();
    return result;
}

KoDbObjectId KoCvBdrWrapper::bulletinId(KoDbObjectId& out, bool create) {
    if (mBulletinId.isNull() && create && mDatabase) {
        auto bulletin = std::make_unique<KoDbCorvaneBulletin>();
        // Once added, the object belongs to the database, so it is released from the unique_ptr
        // and closed; if adding fails, the unique_ptr deletes it.
        if (mDatabase->addKoDbObject(mBulletinId, bulletin.get()) == Vorn::eOk)
            bulletin.release()->close();
    }
    if (!mBulletinId.isNull()) {
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(mBulletinId, KoDbOpenMode::kForRead, true);
        // An erased bulletin is brought back under its old id, even when create is false, and then
        // returned to read mode.
        if (bulletin.object() && bulletin->isErased() && bulletin->upgradeOpen() == Vorn::eOk) {
            bulletin->erase(false);
            bulletin->downgradeOpen();
        }
    }
    // Null when there is no bulletin and none was asked for, or when adding it failed.
    out = mBulletinId;
    return out;
}

KoCv::ErrorStatus KoCvBdrWrapper::getStandardSettings(KoDbViewRepStandardInfo& info, bool& outdated,
                                                      bool& updateModeDiffers) {
    if (mDocumentId == 0)
        return KoCv::eDocumentUnavailable;
    std::uint32_t word = 0;
    if (const KoCv::ErrorStatus status =
            mOwner->drawingMgr().getViewStandardSetting(mDocumentId, word);
        status != KoCv::eOk)
        return status;
    KoCvViewStandardWord::decodeFlags(word, info);
    outdated = (word & KoCvViewStandardWord::kCurrent) == 0;
    // True when only one side is manual: server bit set and automatic update on at the host, or
    // the reverse.
    updateModeDiffers =
        ((word & KoCvViewStandardWord::kManualUpdate) != 0) != KoCorvaneUtil::isViewUpdateAutoOff();
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvBdrWrapper::syncStandardSettings() {
    if (!mDatabase)
        return KoCv::eOk;
    KoDbViewRepStandardInfo host;
    if (KoDbViewRepStandardUtil::viewRepStandardInfo(mDatabase, host, true) != Vorn::eOk)
        return KoCv::eGeneralError;
    // Starts as a copy of the host's settings, so a field that decoding does not write keeps the
    // host's value.
    KoDbViewRepStandardInfo server = host;
    bool outdated = false;
    bool updateModeDiffers = false;
    if (const KoCv::ErrorStatus status = getStandardSettings(server, outdated, updateModeDiffers);
        status != KoCv::eOk)
        return status;
    const bool sameFlags =
        server.flag1 == host.flag1 && server.flag2 == host.flag2 && server.flag3 == host.flag3;
    if (sameFlags && !outdated && !updateModeDiffers)
        return KoCv::eOk;
    // The host's settings win and are sent to the server; any failure is reduced to eGeneralError.
    return FAILED(BdrRequestsHelper::setViewStandardSetting(mDocumentId, &host))
               ? KoCv::eGeneralError
               : KoCv::eOk;
}

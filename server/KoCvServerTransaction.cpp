#include "server/KoCvServerTransaction.h"

#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "velmirobj/KoDbCorvaneBulletin.h"

std::map<KoCvBdrWrapper*, std::uint32_t> KoCvServerTransaction::msNestingCounts;

namespace {
IKoCvDrawingMgr& drawingsOf(KoCvBdrWrapper& wrapper) {
    return wrapper.owner().drawingMgr();
}

// One scope fewer; true when it was the wrapper's last.
bool countDown(KoCvBdrWrapper* wrapper) {
    auto found = KoCvServerTransaction::msNestingCounts.find(wrapper);
    if (found == KoCvServerTransaction::msNestingCounts.end())
        return false;
    if (--found->second > 0)
        return false;
    KoCvServerTransaction::msNestingCounts.erase(found);
    return true;
}
} // namespace

void KoCvServerTransaction::forgetScopesOf(KoCvBdrWrapper* wrapper) {
    msNestingCounts.erase(wrapper);
}

// A counted scope keeps its wrapper's entry alive, and the wrapper's
// destruction removes it: without the entry the wrapper is gone, and a wrapper
// of another serial came later at the same address.
bool KoCvServerTransaction::ownsTransaction() const {
    return mTransactionId != kNoTransaction && msNestingCounts.count(mWrapper) != 0 &&
           mWrapper->serial() == mWrapperSerial;
}

bool KoCvServerTransaction::canEnd(HRESULT& early) {
    if (koIsMerrowDoc()) {
        early = S_OK;
        return false;
    }
    if (mTransactionId == kNoTransaction) {
        early = E_NOINTERFACE;
        return false;
    }
    if (!ownsTransaction()) {
        mTransactionId = kNoTransaction;
        early = E_FAIL; // its drawing is gone, and the transaction with it
        return false;
    }
    return true;
}

KoCvServerTransaction::~KoCvServerTransaction() {
    if (mFlags & kCommit)
        commit();
    else
        abort();
}

// A start the server refused is a failure: its status is positive and would
// pass for success with a caller that tests the sign.
HRESULT KoCvServerTransaction::start(const CString& name, KoCvBdrWrapper* wrapper) {
    if (koIsMerrowDoc())
        return S_OK;
    if (name.GetLength() == 0 || !wrapper)
        return E_INVALIDARG;
    if (mTransactionId != kNoTransaction)
        commit();
    mWrapper = wrapper;
    if (wrapper->drawingDocumentId() == 0)
        return E_FAIL;
    std::uint32_t id = kNoTransaction;
    if (drawingsOf(*wrapper).startTransaction(wrapper->drawingDocumentId(), KoString(name.wide()),
                                              id, nullptr) != KoCv::eOk) {
        mTransactionId = kNoTransaction;
        return E_FAIL;
    }
    mTransactionId = id;
    mWrapperSerial = wrapper->serial();
    ++msNestingCounts[wrapper];
    return S_OK;
}

// A transaction the server did not end leaves nothing for the host to undo,
// so no undo entry is recorded for it.
HRESULT KoCvServerTransaction::commit() {
    if (HRESULT early = S_OK; !canEnd(early))
        return early;
    IKoCvDrawingMgr& drawings = drawingsOf(*mWrapper);
    const std::uint32_t document = mWrapper->drawingDocumentId();
    if (document != 0)
        drawings.setDocumentDirty(document, true);
    const KoCv::ErrorStatus ended = drawings.endTransaction(document, mTransactionId, nullptr);
    mTransactionId = kNoTransaction;
    release(ended == KoCv::eOk && (mFlags & kRecordUndo), (mFlags & kClearOthers) != 0);
    return ended == KoCv::eOk ? S_OK : E_FAIL;
}

// An aborting scope never records an undo entry nor clears other drawings,
// even as the outermost one.
HRESULT KoCvServerTransaction::abort() {
    if (HRESULT early = S_OK; !canEnd(early))
        return early;
    const KoCv::ErrorStatus aborted = drawingsOf(*mWrapper).abortTransaction(
        mWrapper->drawingDocumentId(), mTransactionId, nullptr);
    mTransactionId = kNoTransaction;
    countDown(mWrapper);
    return aborted == KoCv::eOk ? S_OK : E_FAIL;
}

void KoCvServerTransaction::release(bool recordUndo, bool clearOthers) {
    if (!countDown(mWrapper))
        return;
    if (recordUndo)
        recordPartialUndo();
    if (clearOthers)
        KoCvBrkAppMgr::instance().clearNonworkingDatabasesTransactions(mWrapper->database());
}

bool KoCvServerTransaction::recordPartialUndo() {
    if (!mWrapper)
        return false;
    KoDbDatabase* database = mWrapper->database();
    const int modified = kodbGetDbmod(database);
    KoDbObjectId bulletinId;
    if (mWrapper->bulletinId(bulletinId, true).isNull())
        return false;
    {
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(bulletinId, KoDbOpenMode::kForWrite);
        if (!bulletin.object())
            return false;
        bulletin->recordPartialUndo(0);
    }
    mWrapper->onTransaction();
    if (modified == 0)
        kodbSetDbmod(database, 0);
    return true;
}

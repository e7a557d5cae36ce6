/*
 * Keeps the wrappers in mWrappers, found by a linear search on their database, and hands out raw
 * pointers that stay good until the wrapper is destroyed. bdrWrapper() is the way in: it finds or
 * makes the wrapper and, on request, tries to get it a live document. Undo, redo and the clearing
 * of all transactions go to the server first and reach the wrappers' counters only after it
 * agreed, so both sides keep counting alike.
 */
#include "server/KoCvBrkAppMgr.h"

#include <algorithm>

#include "kopal/KoPal.h"
#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBdrWrapper.h"
#include "shell/KoCvErrorList.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"

namespace {
constexpr const char* kFile = "BrkAppMgr";
// Constant-initialised, so it is null before any module object is built.
KoCvBrkAppMgr* gInProcessMgr = nullptr;
} // namespace

KoCvBrkAppMgr::KoCvBrkAppMgr() = default;

// The wrappers refer back to this manager, and mWrappers is declared before the sub-managers, so
// without the explicit clear they would outlive mProjMgr and mDrawingMgr. They also go before the
// server is disconnected.
KoCvBrkAppMgr::~KoCvBrkAppMgr() {
    mChangeDefinitions.clear();
    destroyBdrWrappers();
    if (!koIsMerrowDoc())
        disconnectServer();
}

// Falls back to the server manager in Merrow mode as long as no in-process manager is registered.
KoCvBrkAppMgr& KoCvBrkAppMgr::instance() {
    if (koIsMerrowDoc() && gInProcessMgr)
        return *gInProcessMgr;
    return msServerMgr;
}

void KoCvBrkAppMgr::registerInProcessMgr(KoCvBrkAppMgr* manager) {
    gInProcessMgr = manager;
}

KoCv::ErrorStatus KoCvBrkAppMgr::processUndoRedo(KoDbDatabase* database, bool undo,
                                                 std::uint32_t& /*count*/) {
    if (KoCv::ErrorStatus status = checkServerConnection())
        return status;
    // The counters follow what the server did: an undo it could not do
    // leaves them, so they keep counting its transactions.
    if (FAILED(comClient()->processUndoRedo(undo, nullptr))) {
        KoCv::addError(KoCv::eUndoRedoFailed, kFile, 2014);
        return KoCv::eUndoRedoFailed;
    }
    if (database) {
        // Lookup only: a database without a wrapper has no counters to move, and an undo must not
        // create a document.
        if (KoCvBdrWrapper* wrapper = instance().bdrWrapper(database, false, false))
            wrapper->onUndoRedo(undo);
    }
    return KoCv::eOk;
}

void KoCvBrkAppMgr::destroyBdrWrapper(KoDbDatabase* database) {
    auto found = std::find_if(mWrappers.begin(), mWrappers.end(),
                              [database](const auto& w) { return w->database() == database; });
    if (found != mWrappers.end())
        mWrappers.erase(found);
}

void KoCvBrkAppMgr::destroyBdrWrappers() {
    mWrappers.clear();
}

KoCvDrawingMgr& KoCvBrkAppMgr::drawingMgr() {
    return mDrawingMgr;
}

// Null comes back only when there is no wrapper and create is false. The results of the opening
// steps are dropped, so a caller that needs a document must test drawingDocumentId() itself.
KoCvBdrWrapper* KoCvBrkAppMgr::bdrWrapper(KoDbDatabase* database, bool create, bool open) {
    auto found = std::find_if(mWrappers.begin(), mWrappers.end(),
                              [database](const auto& w) { return w->database() == database; });
    KoCvBdrWrapper* wrapper = found != mWrappers.end() ? found->get() : nullptr;
    if (!wrapper && create)
        wrapper = mWrappers.emplace_back(createBdrWrapper(database)).get();
    if (!open || !wrapper)
        return wrapper;
    if (koIsMerrowDoc())
        wrapper->syncStandardSettings();
    else if (wrapper->hasLostDocument())
        wrapper->reopenLostDocument(nullptr); // never an empty one over what the drawing stores
    else if (wrapper->drawingDocumentId() == 0) {
        // A drawing opened while the module was not loaded had no open event:
        // what it stores comes first, never an empty document over it.
        if (!wrapper->hasReadStoredDocument())
            wrapper->open(nullptr, database);
        // Still 0 after open() if nothing was stored or loading failed; in the second case
        // createNewDocument() declines by itself.
        if (wrapper->drawingDocumentId() == 0)
            wrapper->createNewDocument();
    }
    return wrapper;
}

KoCv::ErrorStatus
KoCvBrkAppMgr::clearNonworkingDatabasesTransactions(KoDbDatabase* workingDatabase) {
    if (!workingDatabase) {
        KoCv::addError(KoCv::eGeneralError, kFile, 2262);
        return KoCv::eGeneralError;
    }
    for (const auto& wrapper : mWrappers) {
        if (wrapper->database() == workingDatabase || wrapper->drawingDocumentId() == 0)
            continue;
        // The first failure ends the loop, leaving the wrappers after it uncleared.
        if (KoCv::ErrorStatus status = wrapper->clearUndoRedo(true, true))
            return status;
    }
    return KoCv::eOk;
}

bool KoCvBrkAppMgr::hasCorvaneDocumentOpened(const KoDbDatabase* database) const {
    return std::any_of(mWrappers.begin(), mWrappers.end(), [database](const auto& w) {
        // A null database asks about any wrapper that has a database.
        bool ofDatabase = database ? w->database() == database : w->database() != nullptr;
        return ofDatabase && w->drawingDocumentId() != 0 && serverReachable();
    });
}

KoCv::ErrorStatus KoCvBrkAppMgr::clearAllTransactions() const {
    if (!comClient()) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, kFile, 218);
        return KoCv::eBriskenOrServerNotAvailable;
    }
    if (KoCv::ErrorStatus status = comClient()->checkConnection())
        return status;
    // A clear the server refused left its transactions: the counters still
    // count them.
    if (instance().drawingMgr().clearAllTransactions(nullptr) != KoCv::eOk) {
        KoCv::addError(KoCv::eClearTransactionsFailed, kFile, 2037);
        return KoCv::eClearTransactionsFailed;
    }
    for (const auto& wrapper : mWrappers) {
        if (wrapper->database() && wrapper->isDocumentOpen())
            wrapper->clearUndoRedo(true, true);
    }
    return KoCv::eOk;
}

std::unique_ptr<KoCvBdrWrapper> KoCvBrkAppMgr::createBdrWrapper(KoDbDatabase* database) {
    return registered(std::make_unique<KoCvBdrWrapper>(*this, database));
}

std::unique_ptr<KoCvBdrWrapper> KoCvBrkAppMgr::registered(std::unique_ptr<KoCvBdrWrapper> wrapper) {
    // Done before the wrapper is handed on, so its database is registered by the time the caller
    // lists it.
    KoCorvaneEventReactorMgr::initDatabase(wrapper->database());
    return wrapper;
}

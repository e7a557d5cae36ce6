// Document locks of the document manager, and their test control.

#include "kocore/HostState.h"
#include "kocore/KoApDocManager.h"
#include "kocore/testing.h"

#include <algorithm>

namespace {

std::wstring textOf(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

// An entry of -1 refuses every mode, whatever else the list holds.
bool isRefused(int mode) {
    const std::vector<int>& refused = kocore::hostState().refusedLockModes;
    return std::find(refused.begin(), refused.end(), mode) != refused.end() ||
           std::find(refused.begin(), refused.end(), -1) != refused.end();
}

void record(const KoApDocument* document, bool lock, int mode, std::wstring global,
            std::wstring local, bool granted) {
    kocore::hostState().documentLocks.push_back(
        {document, lock, mode, std::move(global), std::move(local), granted});
}

} // namespace

// Compares addresses only, so the pointer is not dereferenced before it is known to belong to an
// open document.
bool KoApDocManager::isOpen(const KoApDocument* document) const {
    return document != nullptr && std::any_of(mDocuments.begin(), mDocuments.end(),
                                              [&](const auto& d) { return d.get() == document; });
}

// Runs both rounds of notifications before looking at the veto flag, so the document still has its
// old mode while documentLockModeChanged is heard. The mode is set only when no reactor objected.
bool KoApDocManager::changeLockMode(KoApDocument* document, KoApDocument::LockMode newMode,
                                    const std::wstring& globalCommandName) {
    const KoApDocument::LockMode previous = document->myLockMode();
    // The mode reported as the host's is that of the current document, which need not be the one
    // being locked; it is kNone when no document is current.
    const KoApDocument::LockMode hostMode = mCurrent ? mCurrent->myLockMode() : KoApDocument::kNone;
    bool& vetoed = kocore::hostState().lockChangeVetoed;
    // Clears any veto left from earlier, so only one raised during this change counts.
    vetoed = false;
    // Each round walks a copy of the list, so a reactor that adds or removes reactors does not
    // disturb the loop.
    for (KoApDocManagerReactor* reactor : std::vector(mReactors))
        reactor->documentLockModeWillChange(document, previous, newMode, hostMode,
                                            globalCommandName.c_str());
    for (KoApDocManagerReactor* reactor : std::vector(mReactors))
        reactor->documentLockModeChanged(document, previous, newMode, hostMode,
                                         globalCommandName.c_str());
    if (!vetoed) {
        document->setMyLockMode(newMode);
        return true;
    }
    vetoed = false;
    for (KoApDocManagerReactor* reactor : std::vector(mReactors))
        reactor->documentLockModeChangeVetoed(document, globalCommandName.c_str());
    return false;
}

Vorn::ErrorStatus KoApDocManager::lockDocument(KoApDocument* document, KoApDocument::LockMode mode,
                                               const wchar_t* globalCommandName,
                                               const wchar_t* localCommandName, bool) {
    if (!isOpen(document))
        return Vorn::eNoDocument;
    const std::wstring global = textOf(globalCommandName);
    const KoApDocument::LockMode previous = document->myLockMode();
    // A mode on the refused list stops here, before any reactor hears of the change.
    const bool granted = !isRefused(mode) && changeLockMode(document, mode, global);
    // Refused attempts are recorded too, with granted false.
    record(document, true, mode, global, textOf(localCommandName), granted);
    if (!granted)
        return Vorn::eRefused;
    // Each lock remembers the mode it replaced, so locks unwind in reverse. From kAutoWrite (1),
    // locking with kWrite (4) stores 1 and then kProtectedAutoWrite (20) stores 4; two unlocks go
    // back to 4 and then 1.
    document->mLocks.push_back({previous, global});
    return Vorn::eOk;
}

Vorn::ErrorStatus KoApDocManager::unlockDocument(KoApDocument* document) {
    if (!isOpen(document))
        return Vorn::eNoDocument;
    if (document->mLocks.empty())
        return Vorn::eRefused;
    // Copied because pop_back destroys the entry that is still needed below.
    const KoApDocument::HeldLock held = document->mLocks.back();
    document->mLocks.pop_back();
    // The host releases a lock whatever its reactors say.
    changeLockMode(document, held.previousMode, L"#" + held.globalCommandName);
    // After a veto changeLockMode leaves the mode alone, so it is set here in either case.
    document->setMyLockMode(held.previousMode);
    // The record holds the restored mode and the command name without the "#" that the reactors
    // saw.
    record(document, false, held.previousMode, held.globalCommandName, {}, true);
    return Vorn::eOk;
}

namespace kotest {

const std::vector<DocumentLockRecord>& documentLocks() {
    return kocore::hostState().documentLocks;
}

void refuseDocumentLocks(int mode, bool refused) {
    std::vector<int>& modes = kocore::hostState().refusedLockModes;
    // Removing the mode first keeps at most one entry for it. Lifting the refusal of one mode does
    // not lift a -1 entry, which has to be removed by its own call.
    std::erase(modes, mode);
    if (refused)
        modes.push_back(mode);
}

} // namespace kotest

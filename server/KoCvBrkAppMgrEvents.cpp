// The host's drawing events, turned into work on the wrappers.

#include "kopal/KoPal.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvRecoveryPrompt.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

namespace {
// Keeps the name of the drawing being opened for the length of the open.
class DwgBeingOpenedScope {
public:
    DwgBeingOpenedScope(KoCvBrkAppMgr& manager, const wchar_t* fileName) : mManager(manager) {
        mManager.setDwgBeingOpened(KoString(fileName));
    }
    ~DwgBeingOpenedScope() { mManager.resetDwgBeingOpened(); }
    DwgBeingOpenedScope(const DwgBeingOpenedScope&) = delete;
    DwgBeingOpenedScope& operator=(const DwgBeingOpenedScope&) = delete;

private:
    KoCvBrkAppMgr& mManager;
};
} // namespace

void KoCvBrkAppMgr::dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName) {
    // Set before any wrapper work: if the server is reconnected during the open,
    // reopenLostDocuments finds an open in progress and leaves the current drawing to it.
    DwgBeingOpenedScope opening(*this, fileName);
    destroyBdrWrapper(database);
    KoCvBdrWrapper* wrapper = bdrWrapper(database, true, false);
    // Only an open that fails while koIsMerrowDoc is true goes on to the prompt; a missing
    // wrapper, a success or the other mode ends here.
    if (!wrapper || wrapper->open(fileName, database) == KoCv::eOk || !koIsMerrowDoc())
        return;
    KoCv::promptForRecoveryOnce();
}

void KoCvBrkAppMgr::dxfInComplete(KoDbDatabase* database) {
    destroyBdrWrapper(database);
    // There is no file name to hand over, so open gets null, and its status is dropped.
    if (KoCvBdrWrapper* wrapper = bdrWrapper(database, true, false))
        wrapper->open(nullptr, database);
}

void KoCvBrkAppMgr::beginSave(KoDbDatabase* database, const wchar_t* fileName) {
    if (KoCvBdrWrapper* wrapper = bdrWrapper(database, false, false))
        wrapper->save(fileName);
}

void KoCvBrkAppMgr::databaseToBeDestroyed(KoDbDatabase* database) {
    // Both removals go by the database pointer, so they must happen before a later database can
    // turn up at the same address.
    destroyBdrWrapper(database);
    KoDbViewRepModelSpaceViewMgrMap::get().removeModelSpaceViewMgr(database);
}

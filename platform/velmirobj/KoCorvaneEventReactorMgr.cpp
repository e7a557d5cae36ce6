/*
 * Keeps the library's process-wide state, which is the current reactor, the registered databases
 * and the unload flag, in one static object that the static methods read and write. The test reset
 * puts that object back to its defaults together with the library's other test state.
 */
#include "velmirobj/KoCorvaneEventReactorMgr.h"

#include "velmirobj/KoCvImageUtil.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "velmirobj/testing.h"

#include <set>

namespace {
struct LibraryState {
    IKoCorvaneEventReactor* reactor = nullptr;
    // Holds addresses for comparison only; they are not dereferenced or owned here, and
    // registering a database twice keeps one entry.
    std::set<const KoDbDatabase*> databases;
    bool allowUnload = true;
};

LibraryState& state() {
    static LibraryState library;
    return library;
}
} // namespace

void KoCorvaneEventReactorMgr::setCorvaneEventReactor(IKoCorvaneEventReactor* reactor) {
    state().reactor = reactor;
}

IKoCorvaneEventReactor* KoCorvaneEventReactorMgr::corvaneEventReactor() {
    return state().reactor;
}

void KoCorvaneEventReactorMgr::initDatabase(KoDbDatabase* database) {
    if (database != nullptr) {
        state().databases.insert(database);
    }
}

bool KoCorvaneEventReactorMgr::isDatabaseRegistered(const KoDbDatabase* database) {
    return state().databases.count(database) != 0;
}

void KoCorvaneObjUtil::setAllowUnload(bool allow) {
    state().allowUnload = allow;
}

bool KoCorvaneObjUtil::allowUnload() {
    return state().allowUnload;
}

namespace kotest {
void resetVelmirobj() {
    // Forgets the reactor without deleting it, since the library only borrows the pointer.
    state() = LibraryState();
    failNextUnpacks(0);
    setPackFails(false);
    setViewRepListingFails(false);
    resetGsHost();
    resetModelSpaceViewMgrs();
    resetTimingMarks();
    setBodyDumpFails(false);
    resetViewRepFaults();
    resetModelerStarts();
    viewLibraryCalls().clear();
    setMerrowServiceHost(nullptr);
}
} // namespace kotest

/*
 * Keeps the fault switches that tests set and other code queries, in one process-wide state, and
 * puts the database module's shared state back to its defaults between tests.
 */
#include "kodb/testing.h"

#include "kodb/KoDbGlobals.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoRxVariablesDictionary.h"

#include <set>

namespace {
struct Faults {
    std::set<KoDbObjectId> refusedOpens;
    bool reactorRefused = false;
    bool saveFails = false;
};

Faults& faults() {
    // Built on first use and kept for the whole process, so a fault stays set until it is switched
    // off or resetKodb() runs.
    static Faults state;
    return state;
}
} // namespace

namespace kotest {

void setOpenRefused(const KoDbObjectId& id, bool refused) {
    if (refused) {
        // The set does not count: after two refusals of an id, one call with false lifts it.
        faults().refusedOpens.insert(id);
    } else {
        faults().refusedOpens.erase(id);
    }
}

bool isOpenRefused(const KoDbObjectId& id) {
    return faults().refusedOpens.count(id) != 0;
}

void setDatabaseReactorRefused(bool refused) {
    faults().reactorRefused = refused;
}

bool isDatabaseReactorRefused() {
    return faults().reactorRefused;
}

void setSaveFails(bool fails) {
    faults().saveFails = fails;
}

bool saveFails() {
    return faults().saveFails;
}

void resetKodb() {
    KoRxVariablesDictionary::get()->reset();
    setLayoutManagerMissing(false);
    setLayoutCreationFails(false);
    setLayoutSwitchFails(false);
    if (KoDbLayoutManager* manager = kodbLayoutManager()) {
        manager->clearReactors();
    }
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    *getDefaultGlobals() = KoDbGlobals();
    // Assigning a fresh value empties the refused ids and clears both flags at once.
    faults() = Faults();
}

} // namespace kotest

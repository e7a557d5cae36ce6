/*
 * Keeps the managers in one process-wide map keyed by database address. The map owns them, so a
 * returned pointer lasts until its database's entry is removed or the map is cleared.
 */
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

KoDbViewRepModelSpaceViewMgrMap& KoDbViewRepModelSpaceViewMgrMap::get() {
    static KoDbViewRepModelSpaceViewMgrMap map;
    return map;
}

KoDbViewRepModelSpaceViewMgr*
KoDbViewRepModelSpaceViewMgrMap::getModelSpaceViewMgr(KoDbDatabase* database, bool create,
                                                      const KoString& key) {
    if (!database)
        return nullptr;
    // A key given for a database that already has a manager is ignored.
    auto found = mManagers.find(database);
    if (found != mManagers.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto& made = mManagers[database];
    made = std::make_unique<KoDbViewRepModelSpaceViewMgr>(database, key);
    return made.get();
}

void KoDbViewRepModelSpaceViewMgrMap::removeModelSpaceViewMgr(KoDbDatabase* database) {
    mManagers.erase(database);
}

void kotest::resetModelSpaceViewMgrs() {
    KoDbViewRepModelSpaceViewMgrMap::get().clear();
}

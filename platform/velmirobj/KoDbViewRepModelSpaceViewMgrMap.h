#pragma once
// The process's model-space view managers, one per host database.

#include <map>
#include <memory>

#include "kout/KoString.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgr.h"

class KoDbDatabase;

class KoDbViewRepModelSpaceViewMgrMap {
public:
    static KoDbViewRepModelSpaceViewMgrMap& get();

    // The database's manager; made (with the key) when there is none and
    // create is set, else null. A null database has none.
    KoDbViewRepModelSpaceViewMgr* getModelSpaceViewMgr(KoDbDatabase* database, bool create = true,
                                                       const KoString& key = KoString());
    void removeModelSpaceViewMgr(KoDbDatabase* database);
    void clear() { mManagers.clear(); }

private:
    std::map<KoDbDatabase*, std::unique_ptr<KoDbViewRepModelSpaceViewMgr>> mManagers;
};

namespace kotest {
// Drops every model-space view manager.
void resetModelSpaceViewMgrs();
} // namespace kotest

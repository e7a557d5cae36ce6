#pragma once
// The bodies of a drawing's model-space occurrence snapshot, in the
// snapshot's order, through the drawing's model-space view manager (made
// when it has none).

#include "kodb/KoDbObjectId.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

class KoDbDatabase;

// Empty without manager or snapshot.
inline KoDbObjectIdArray koCvSnapshotBodyIds(KoDbDatabase* database) {
    KoDbObjectIdArray ids;
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, true, KoString());
    const KoDbViewRepModelSpaceBodyOccurrenceSnapshot* snapshot =
        manager ? manager->getOccurrenceSnapshot() : nullptr;
    if (snapshot)
        for (const KoDbViewRepModelSpaceBodyRecord& record : snapshot->getBodyRecords())
            ids.append(record.bodyObjId());
    return ids;
}

#pragma once
// The context of a request that creates a model-space view: the database and
// the model-space objects the new view shows (empty: all of them).

#include "kodb/KoDbObjectId.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrContext.h"

class KoDbDatabase;

class KoDbViewRepModelSpaceViewMgrCreateContext : public KoDbViewRepModelSpaceViewMgrContext {
public:
    KoDbViewRepModelSpaceViewMgrCreateContext(KoDbDatabase* database,
                                              const KoDbObjectIdArray& objectIds)
        : mDatabase(database) {
        for (const KoDbObjectId& id : objectIds)
            mObjectIds.append(id);
    }

    KoDbDatabase* database() const { return mDatabase; }
    const KoDbObjectIdArray& objectIds() const { return mObjectIds; }

private:
    KoDbDatabase* mDatabase;
    KoDbObjectIdArray mObjectIds;
};

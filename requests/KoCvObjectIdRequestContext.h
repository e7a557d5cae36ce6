#pragma once
// The context of the requests about one view rep that was moved, rotated or
// re-aligned (types 15 to 18).

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvRequestContext.h"

class KoCvObjectIdRequestContext : public KoCvRequestContext {
public:
    const KoDbObjectId& objectId() const { return mObjectId; }
    void setObjectId(const KoDbObjectId& objectId) { mObjectId = objectId; }

private:
    KoDbObjectId mObjectId;
};

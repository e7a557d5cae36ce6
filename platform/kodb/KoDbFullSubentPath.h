#pragma once
// A subentity of an entity, named by the path of object ids that leads to the
// entity (outermost first) and the subentity's id: its kind and index (for an
// edge, the graphics marker).

#include "kodb/KoDbObjectId.h"

#include <cstdint>
#include <utility>

struct KoDbSubentId {
    enum Type : std::int32_t { kNullSubentType = 0, kFaceSubentType = 1, kEdgeSubentType = 2 };
    Type type = kNullSubentType;
    std::intptr_t index = 0;
};

class KoDbFullSubentPath {
public:
    KoDbFullSubentPath() = default;
    KoDbFullSubentPath(KoDbObjectIdArray objectIds, KoDbSubentId subentId)
        : mObjectIds(std::move(objectIds)), mSubentId(subentId) {}

    const KoDbObjectIdArray& objectIds() const { return mObjectIds; }
    KoDbSubentId subentId() const { return mSubentId; }

private:
    KoDbObjectIdArray mObjectIds;
    KoDbSubentId mSubentId;
};

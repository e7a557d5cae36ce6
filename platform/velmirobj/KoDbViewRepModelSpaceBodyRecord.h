#pragma once
// One body of a model-space occurrence snapshot: the solid, surface or
// region and the revision of what a dump shows of it.

#include "kodb/KoDbObjectId.h"

#include <cstdint>

class KoDbViewRepModelSpaceBodyRecord {
public:
    KoDbViewRepModelSpaceBodyRecord(const KoDbObjectId& bodyId, std::uint64_t revision)
        : mBody(bodyId), mRevision(revision) {}

    const KoDbObjectId& bodyObjId() const { return mBody; }
    std::uint64_t revision() const { return mRevision; }

    friend bool operator==(const KoDbViewRepModelSpaceBodyRecord&,
                           const KoDbViewRepModelSpaceBodyRecord&) = default;

private:
    KoDbObjectId mBody;
    std::uint64_t mRevision;
};

#include "velmirobj/KoDbViewRepModelSpaceBodyOccurrenceSnapshot.h"

#include "geomentobj/KoDbBodyEntity.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"

bool KoDbViewRepModelSpaceBodyOccurrenceSnapshot::take(KoDbDatabase* database) {
    mRecords.clear();
    KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(
        database ? database->modelSpaceId() : KoDbObjectId::kNull, KoDbOpenMode::kForRead);
    if (modelSpace.openStatus() != Vorn::eOk)
        return false;
    for (const KoDbObjectId& id : modelSpace->entityIds()) {
        // A body open for write elsewhere cannot be read now, and so is not
        // part of what a dump could show.
        KoDbObjectPointer<KoDbBodyEntity> body(id, KoDbOpenMode::kForRead);
        if (body.openStatus() == Vorn::eOk && body->hasBody())
            mRecords.emplace_back(id, body->revision());
    }
    return true;
}

#pragma once
// The bodies of a drawing's model space as the model-space view manager last
// looked at them: every solid, surface and region of the model space that is
// not erased, in the model space's order.

#include "velmirobj/KoDbViewRepModelSpaceBodyRecord.h"

#include <vector>

class KoDbDatabase;

class KoDbViewRepModelSpaceBodyOccurrenceSnapshot {
public:
    // The model space of the database as it is now; false, with no records,
    // when its model space cannot be opened.
    bool take(KoDbDatabase* database);

    const std::vector<KoDbViewRepModelSpaceBodyRecord>& getBodyRecords() const { return mRecords; }

private:
    std::vector<KoDbViewRepModelSpaceBodyRecord> mRecords;
};

#pragma once
// Static utilities of the view reps' action bodies.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoDbDatabase;

class KoDbAssocViewRepActionBodyUtil {
public:
    // Appends the ids of the drawing views stored in the database.
    // eNullDatabase for null.
    static Vorn::ErrorStatus viewRepIdsOnDatabase(KoDbDatabase* database,
                                                  KoDbObjectIdArray& viewRepIds);
};

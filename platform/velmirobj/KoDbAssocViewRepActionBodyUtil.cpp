#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"

// The library holds no drawing views yet, so a database has none to list.
Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(KoDbDatabase* database,
                                                                       KoDbObjectIdArray&) {
    return database == nullptr ? Vorn::eNullDatabase : Vorn::eOk;
}

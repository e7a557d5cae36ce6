#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"

#include "velmirobj/testing.h"

namespace {
bool listingFails = false;
}

// The library holds no drawing views yet, so a database has none to list.
Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(KoDbDatabase* database,
                                                                       KoDbObjectIdArray&) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    return listingFails ? Vorn::eGeneralFailure : Vorn::eOk;
}

namespace kotest {
void setViewRepListingFails(bool fails) {
    listingFails = fails;
}
} // namespace kotest

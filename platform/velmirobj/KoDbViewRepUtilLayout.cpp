// The active layout, as the object library's utilities name it.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "velmirobj/KoDbViewRepUtil.h"

Vorn::ErrorStatus KoDbViewRepUtil::getActiveLayoutId(KoDbObjectId& layoutId) {
    layoutId = KoDbObjectId::kNull;
    KoDbDatabase* database = kodbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return Vorn::eNullDatabase;
    layoutId = database->currentLayoutId();
    return layoutId.isNull() ? Vorn::eInvalidId : Vorn::eOk;
}

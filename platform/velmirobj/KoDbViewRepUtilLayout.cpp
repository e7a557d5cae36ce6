// The layouts, as the object library's utilities see them.

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/testing.h"

// Finds the working database's current layout and checks that a given layout and its block can be
// opened. getActiveLayoutId clears its answer first, so it stays null when there is no working
// database. evaluateLayoutBlockTableRecord computes nothing itself: it records the call once both
// opens succeed.
Vorn::ErrorStatus KoDbViewRepUtil::getActiveLayoutId(KoDbObjectId& layoutId) {
    layoutId = KoDbObjectId::kNull;
    KoDbDatabase* database = kodbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return Vorn::eNullDatabase;
    layoutId = database->currentLayoutId();
    return layoutId.isNull() ? Vorn::eInvalidId : Vorn::eOk;
}

Vorn::ErrorStatus KoDbViewRepUtil::evaluateLayoutBlockTableRecord(const KoDbObjectId& layoutId) {
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk)
        return layout.openStatus();
    // The block is opened only for its status, and a failure here returns before the call is
    // recorded.
    KoDbObjectPointer<KoDbBlockTableRecord> block(layout->getBlockTableRecordId(),
                                                  KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return block.openStatus();
    // The stand-in's views are computed when they change; nothing is stale.
    kotest::recordViewLibraryCall("evaluateLayoutBlockTableRecord", layoutId);
    return Vorn::eOk;
}

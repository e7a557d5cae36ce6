#include "requests/KoCvUpdateSheetRequestContext.h"

KoCvUpdateSheetRequestContext::~KoCvUpdateSheetRequestContext() {
    for (IKoCvDimAssocCache* object : mOwned)
        delete object;
}

KoDbObjectIdArray KoCvUpdateSheetRequestContext::viewRepIds() const {
    KoDbObjectIdArray ids;
    for (const View& view : mViews)
        ids.append(view.first);
    return ids;
}

// An object held before and given again stays: deleting it would leave the
// copy pointing at freed memory.
void KoCvUpdateSheetRequestContext::setOwnedObjects(const OwnedObjects& objects) {
    for (IKoCvDimAssocCache* object : mOwned)
        if (!objects.contains(object))
            delete object;
    mOwned.removeAll();
    for (IKoCvDimAssocCache* object : objects)
        if (!mOwned.contains(object))
            mOwned.append(object);
}

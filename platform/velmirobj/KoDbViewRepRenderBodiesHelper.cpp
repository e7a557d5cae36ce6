/*
 * Finds a view's bodies by reading the ids in its hidden-line data as handles of its own database,
 * and can keep the list for later calls. The kept list does not record its view, so a caller
 * turning to another view must pass changed or clear the list first.
 */
#include "velmirobj/KoDbViewRepRenderBodiesHelper.h"

#include "geomentobj/KoDbBodyEntity.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbImpViewRep.h"

Vorn::ErrorStatus KoDbViewRepRenderBodiesHelper::getBodiesForRendering(
    const KoDbObjectId& viewRepId, const KoDbObjectId& parentViewRepId, KoDbObjectIdArray& bodies,
    bool transient, bool changed) {
    if (!changed && !mTransientBodies.isEmpty()) {
        bodies = mTransientBodies;
        return Vorn::eOk;
    }
    const KoDbObjectId& shown = viewRepId.isNull() ? parentViewRepId : viewRepId;
    if (shown.isNull())
        return Vorn::eNullObject;
    KoDbObjectPointer<KoDbViewRep> viewRep(shown, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    const KoDbViewRepLogical& logical = *viewRep->impViewRep()->logical();
    KoDbObjectIdArray found;
    for (int i = 0; i < logical.bodyInstanceRepLength(); ++i) {
        const KoDbObjectId id(viewRep->database(),
                              KoDbHandle(logical.getBodyInstanceRepByIndex(i)->id()));
        // Ids that do not open or hold no body are skipped: three ids with one erased give two
        // bodies and eOk.
        KoDbObjectPointer<KoDbBodyEntity> body(id, KoDbOpenMode::kForRead);
        if (body.openStatus() == Vorn::eOk && body->hasBody())
            found.append(id);
    }
    // The caller's list and the kept one are still untouched here.
    if (found.isEmpty())
        return Vorn::eInvalidId;
    bodies = found;
    if (transient)
        mTransientBodies = found;
    return Vorn::eOk;
}

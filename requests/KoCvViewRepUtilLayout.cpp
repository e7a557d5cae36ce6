// The views of a layout, and what a view and its descendants hold on it.

#include "requests/KoCvViewRepUtil.h"

#include "kodb/KoDbDimAssoc.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "shell/IKoCvBackEnd.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepUtil.h"

// A null layout is refused before the list is touched. In every other case the list is emptied
// first, so earlier contents are lost even if a later step fails.
Vorn::ErrorStatus KoCvViewRepUtil::viewRepIdsOnLayout(const KoDbObjectId& layoutId,
                                                      KoDbObjectIdArray& viewRepIds) {
    if (layoutId.isNull())
        return Vorn::eRefused;
    viewRepIds.removeAll();
    // A drawing without a wrapper answers success with an empty list, not an error.
    if (!IKoCvBackEnd::get().appMgr().bdrWrapper(layoutId.database(), false, false))
        return Vorn::eOk;
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk)
        return layout.openStatus();
    const KoDbObjectId blockId = layout->getBlockTableRecordId();
    if (blockId.isNull())
        return Vorn::eInvalidId;
    KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(blockId, viewRepIds);
    return Vorn::eOk;
}

// Unlike viewRepIdsOnLayout, this adds to the caller's list without emptying it. If the layout's
// views cannot be read, nothing is added and that status is returned.
Vorn::ErrorStatus KoCvViewRepUtil::viewsOnLayoutByDirtyState(const KoDbObjectId& layoutId,
                                                             bool dirty,
                                                             KoDbObjectIdArray& viewRepIds) {
    KoDbObjectIdArray onLayout;
    if (const Vorn::ErrorStatus status = viewRepIdsOnLayout(layoutId, onLayout);
        status != Vorn::eOk)
        return status;
    for (const KoDbObjectId& id : onLayout) {
        // Unresolved views are left out whichever state is asked for.
        if (isViewRepUnresolved(id))
            continue;
        // An empty view matches both states. With A clean, B dirty and C clean but empty, asking
        // for dirty views gives B and C, and asking for clean ones gives A and C.
        if (isViewRepDirty(id) == dirty || KoDbViewRepUtil::isViewRepEmpty(id))
            viewRepIds.append(id);
    }
    return Vorn::eOk;
}

// The first body instance with a projected holder decides for the whole view; later ones are not
// looked at. A view that does not open, or has no body manager, logical part or holder, answers
// false.
bool KoCvViewRepUtil::viewHasProvisionalPersSubentIds(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    const KoDbViewRepBodyManager* bodies = viewRep->impViewRep()->bodyManager();
    const KoDbViewRepLogical* logical = viewRep->impViewRep()->logical();
    if (!bodies || !logical)
        return false;
    for (int i = 0; i < logical->bodyInstanceRepLength(); ++i) {
        const KoDbBodyInstanceRep* body = logical->getBodyInstanceRepByIndex(i);
        // A missing body instance gets a null holder and is skipped like a body that has none.
        const KoDbObjectId holder = body ? bodies->projectedHolderId(body->id()) : KoDbObjectId();
        if (!holder.isNull())
            return KoDbViewRepUtil::hasProvisionalPersSubentIds(holder);
    }
    return false;
}

// Adds to the caller's list and skips viewports already in it, so results for several views can be
// gathered in one array without duplicates.
Vorn::ErrorStatus KoCvViewRepUtil::viewportIdsOfViewAndChildren(const KoDbObjectId& viewRepId,
                                                                KoDbObjectIdArray& viewportIds) {
    if (viewRepId.isNull())
        return Vorn::eRefused;
    KoDbObjectIdArray views;
    views.append(viewRepId);
    KoDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(viewRepId, views, false);
    for (const KoDbObjectId& id : views) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        // A view that cannot be opened is passed over, and the others still give their viewports.
        if (viewRep.openStatus() != Vorn::eOk)
            continue;
        const KoDbObjectId viewport = viewRep->viewportId();
        if (!viewport.isNull() && !viewportIds.contains(viewport))
            viewportIds.append(viewport);
    }
    return Vorn::eOk;
}

Vorn::ErrorStatus KoCvViewRepUtil::updateDimAssocsOfView(const KoDbObjectId& viewRepId) {
    KoDbObjectIdArray viewports;
    if (const Vorn::ErrorStatus status = viewportIdsOfViewAndChildren(viewRepId, viewports);
        status != Vorn::eOk)
        return status;
    KoDbObjectIdArray associations;
    // The associations of all the viewports are gathered before any is opened for writing, so no
    // dimension changes while they are being collected.
    for (const KoDbObjectId& viewport : viewports)
        kodbGetDimAssocIds(viewport, associations);
    for (const KoDbObjectId& id : associations) {
        KoDbObjectPointer<KoDbDimAssoc> association(id, KoDbOpenMode::kForWrite);
        // An association that cannot be opened for writing is skipped and does not change the
        // answer, which is success once the viewports are known.
        if (association.openStatus() == Vorn::eOk)
            association->updateDimension(true, false);
    }
    return Vorn::eOk;
}

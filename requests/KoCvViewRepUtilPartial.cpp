// The selection sets of model-space views that show part of the model space.

#include "requests/KoCvViewRepUtil.h"

#include "kodb/KoDbObjectPointer.h"
#include "requests/KoCvDrawingOnBackEnd.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceSource.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <algorithm>

namespace {

using Handles = IKoCvDrawingMgr::BodyIds;

// Order and duplicates carry over; an empty array gives an empty list.
Handles handlesOf(const KoDbObjectIdArray& ids) {
    Handles handles;
    for (const KoDbObjectId& id : ids)
        handles.push_back(KoDbViewRepUtil::handle2UInt64(id.handle()));
    return handles;
}

// Order counts: {1, 2} and {2, 1} differ. The length test comes first because std::equal takes no
// end for b and would read past a shorter one.
bool sameIds(const KoDbObjectIdArray& a, const KoDbObjectIdArray& b) {
    return a.length() == b.length() && std::equal(a.begin(), a.end(), b.begin());
}

// The objects of the set; none when it does not open.
bool selectedObjects(const KoDbObjectId& setId, KoDbObjectIdArray& objects) {
    // Emptied before the open, so a failure never leaves ids from an earlier use of the caller's
    // array.
    objects.removeAll();
    KoDbObjectPointer<KoDbViewRepModelSpaceViewSelSet> set(setId, KoDbOpenMode::kForRead);
    if (set.openStatus() != Vorn::eOk)
        return false;
    objects = set->selectedObjIds();
    return true;
}

// Chooses between addSelSet and updateSelSet, which take the same arguments.
enum class Registration { add, update };

// The back end learns the set under its own handle; nothing is sent for a
// drawing without wrapper.
void tellBackEnd(Registration registration, const KoDbObjectId& setId,
                 const KoDbObjectIdArray& objects) {
    const auto drawing = KoCvDrawingOnBackEnd::of(setId.database());
    if (!drawing)
        return;
    // The set's handle and its objects' handles go through the same conversion, so the back end
    // gets both in one numbering.
    const std::uint64_t handle = KoDbViewRepUtil::handle2UInt64(setId.handle());
    if (registration == Registration::add)
        drawing->drawings.addSelSet(drawing->documentId, handle, handlesOf(objects));
    else
        drawing->drawings.updateSelSet(drawing->documentId, handle, handlesOf(objects));
}

} // namespace

// Creates the source from the info, adds a set with the info's objects to it, and stores the set's
// id in the info. Returns null, with the info's set id untouched, when the info is null, not of
// model space or not partial, or when no set comes about.
KoDbObjectId KoCvViewRepUtil::createModelSpaceSource(KoDbViewRepInfo* info,
                                                     bool registerWithBackEnd) {
    if (!info || info->sourceType() != KoDbViewRep::kModelSpace || !info->isPartialMSView())
        return KoDbObjectId::kNull;
    KoDbObjectId sourceId;
    KoDbViewRepSourceMgrUtil::createViewRepSource(*info, sourceId);
    // Partial was already checked above; only the object list is used from here on.
    bool partial = false;
    KoDbObjectIdArray objects;
    info->getPartialMSView(partial, objects);
    KoDbObjectId setId;
    {
        // A source that does not open for write leaves setId null, which ends the function before
        // anything is registered.
        KoDbObjectPointer<KoDbViewRepModelSpaceSource> source(sourceId, KoDbOpenMode::kForWrite);
        if (source.openStatus() == Vorn::eOk)
            setId = source->addSelSet(objects);
    }
    // No set, nothing to name: neither the back end nor the info gets handle 0.
    if (setId.isNull())
        return KoDbObjectId::kNull;
    if (registerWithBackEnd)
        tellBackEnd(Registration::add, setId, objects);
    info->setSelSetId(setId);
    return setId;
}

// Registers a set that already exists in the drawing. A null id counts as success because there is
// nothing to register; an id that does not open is an error. A drawing without wrapper also gives
// eOk, as tellBackEnd reports nothing back.
Vorn::ErrorStatus KoCvViewRepUtil::addSelSetToBackEnd(const KoDbObjectId& selSetId) {
    if (selSetId.isNull())
        return Vorn::eOk;
    KoDbObjectIdArray objects;
    if (!selectedObjects(selSetId, objects))
        return Vorn::eSelectionSetFailed;
    tellBackEnd(Registration::add, selSetId, objects);
    return Vorn::eOk;
}

// Compares the info's selection with the set the view rep holds now, and on a difference lets the
// source update it, then brings the view rep, the back end and the info into line, in that order.
KoDbObjectId KoCvViewRepUtil::updateSelSet(KoDbViewRepInfo* info) {
    if (!info || info->sourceType() != KoDbViewRep::kModelSpace)
        return KoDbObjectId::kNull;
    bool partial = false;
    KoDbObjectIdArray objects;
    info->getPartialMSView(partial, objects);
    KoDbObjectId currentSetId;
    KoDbObjectId sourceId;
    {
        // The scope ends this read open before the same view rep is opened for write further down.
        KoDbObjectPointer<KoDbViewRep> viewRep(info->viewRepId(), KoDbOpenMode::kForRead);
        if (viewRep.openStatus() == Vorn::eOk) {
            currentSetId = viewRep->impViewRep()->selSetObjId();
            sourceId = viewRep->impViewRep()->getSourceId();
        }
    }
    KoDbObjectIdArray current;
    // Without a current set, or with one that does not open, the list stays empty and any
    // non-empty selection counts as a change.
    if (!currentSetId.isNull())
        selectedObjects(currentSetId, current);
    // Unchanged means that both sides agree on whether a set exists and on its ids in order. A
    // partial view of {A, B} whose set holds {A, B} returns here; {B, A} goes on to the update.
    if (partial == !currentSetId.isNull() && sameIds(objects, current))
        return currentSetId;

    // Starting from the current id means that a source that does not open changes nothing in the
    // view rep.
    KoDbObjectId setId = currentSetId;
    {
        KoDbObjectPointer<KoDbViewRepModelSpaceSource> source(sourceId, KoDbOpenMode::kForWrite);
        if (source.openStatus() == Vorn::eOk)
            setId = source->updateSelSet(currentSetId, partial, objects);
    }
    // A set updated under its own id needs no write to the view rep; only a different id, null
    // included, is stored.
    if (setId != currentSetId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(info->viewRepId(), KoDbOpenMode::kForWrite);
        if (viewRep.openStatus() == Vorn::eOk)
            viewRep->impViewRep()->setSelSetObjId(setId);
    }
    // The back end hears of the selection only once the host's set holds it.
    KoDbObjectIdArray held;
    if (partial && selectedObjects(setId, held) && sameIds(held, objects))
        tellBackEnd(Registration::update, setId, objects);
    info->setSelSetId(setId);
    return setId;
}

// Loads the info's partial state from the view rep's stored set, the opposite direction to
// updateSelSet.
KoDbObjectId KoCvViewRepUtil::initPartialMSView(KoDbViewRepInfo* info) {
    if (!info)
        return KoDbObjectId::kNull;
    // Reset first, so each early return below leaves the info as not partial with no objects.
    info->setPartialMSView(false, KoDbObjectIdArray());
    if (info->sourceType() != KoDbViewRep::kModelSpace)
        return KoDbObjectId::kNull;
    KoDbObjectId setId;
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(info->viewRepId(), KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            return KoDbObjectId::kNull;
        setId = viewRep->impViewRep()->selSetObjId();
    }
    KoDbObjectIdArray objects;
    if (!setId.isNull() && selectedObjects(setId, objects))
        info->setPartialMSView(true, objects);
    // The id is returned even if its set did not open; the info then stays not partial.
    return setId;
}

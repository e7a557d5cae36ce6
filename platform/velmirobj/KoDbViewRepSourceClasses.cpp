// The drawing's view sources: the source manager, the model-space source and
// its selection sets, and the Merrow sources.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/KoRxClass.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"
#include "velmirobj/IKoCorvaneEventReactor.h"
#include "velmirobj/KoDbViewRepMerrowSource.h"
#include "velmirobj/KoDbViewRepModelSpaceSource.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/KoDbViewRepSourceMgr.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepSourceMgr, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepModelSpaceSource, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepMerrowSource, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kManager(L"KoDbViewRepSourceMgr",
                                       kodbCreateFiled<KoDbViewRepSourceMgr>);
const KoDbDwgFile::FiledClass kModelSpace(L"KoDbViewRepModelSpaceSource",
                                          kodbCreateFiled<KoDbViewRepModelSpaceSource>);
const KoDbDwgFile::FiledClass kMerrow(L"KoDbViewRepMerrowSource",
                                      kodbCreateFiled<KoDbViewRepMerrowSource>);

// Handles are stored without their database, so each id is checked with this before its handle is
// used.
bool ofDrawing(const KoDbObject& object, const KoDbObjectId& id) {
    return !id.isNull() && id.database() == object.database();
}
} // namespace

Vorn::ErrorStatus KoDbViewRepSourceMgr::setModelSpaceSourceId(const KoDbObjectId& sourceId) {
    // A null id is refused as well, so this call can replace the source but not unset it.
    if (!ofDrawing(*this, sourceId))
        return Vorn::eRefused;
    return change([&](KoDbViewRepSourceMgrState& s) { s.modelSpaceSource = sourceId.handle(); });
}

Vorn::ErrorStatus KoDbViewRepSourceMgr::addMerrowSourceId(const KoDbObjectId& sourceId) {
    if (!ofDrawing(*this, sourceId))
        return Vorn::eRefused;
    // Appended without looking for duplicates: adding the same source twice lists it twice.
    return change([&](KoDbViewRepSourceMgrState& s) { s.merrowSources.push_back(sourceId.handle()); });
}

Vorn::ErrorStatus KoDbViewRepMerrowSource::set(const KoString& path, std::int32_t type) {
    return change([&](KoDbViewRepMerrowSourceState& s) {
        s.path = path;
        s.type = type;
    });
}

// The drawing is compared first, because a set of another drawing may have the same handle value
// as one listed here.
bool KoDbViewRepModelSpaceSource::owns(const KoDbObjectId& setId) const {
    return ofDrawing(*this, setId) && std::find(mState.selSets.begin(), mState.selSets.end(),
                                                setId.handle()) != mState.selSets.end();
}

// Makes a set, fills it and lists it in this source. The answer is null when any step fails.
KoDbObjectId KoDbViewRepModelSpaceSource::addSelSet(const KoDbObjectIdArray& objectIds) {
    if (!isWriteEnabled() || database() == nullptr)
        return KoDbObjectId::kNull;
    // All ids are checked before the set is made, so a bad one leaves nothing to undo.
    for (const KoDbObjectId& id : objectIds)
        if (!ofDrawing(*this, id))
            return KoDbObjectId::kNull;
    auto* set = new KoDbViewRepModelSpaceViewSelSet;
    KoDbObjectId setId;
    if (database()->addKoDbObject(setId, set) != Vorn::eOk) {
        // The database did not take the object, so it is still ours to delete. Once added it
        // belongs to the database and may only be erased and closed.
        delete set;
        return KoDbObjectId::kNull;
    }
    Vorn::ErrorStatus status = set->setOwnerId(objectId());
    // The set must already be in the database, since setSelectedObjIds compares each id's database
    // with the set's own.
    if (status == Vorn::eOk)
        status = set->setSelectedObjIds(objectIds);
    // The handle is listed last, so the source does not list a set whose owner or selection could
    // not be stored.
    if (status == Vorn::eOk)
        status = change(
            [&](KoDbViewRepModelSpaceSourceState& s) { s.selSets.push_back(setId.handle()); });
    if (status != Vorn::eOk)
        set->erase();
    // Needed on success and failure alike, as the set is still open from being added.
    set->close();
    return status == Vorn::eOk ? setId : KoDbObjectId::kNull;
}

// Brings a view's set in line with its selection and returns the id the view should hold
// afterwards: the current set changed in place, a new one, or null when the view shows everything.
KoDbObjectId KoDbViewRepModelSpaceSource::updateSelSet(const KoDbObjectId& currentSetId,
                                                       bool partial,
                                                       const KoDbObjectIdArray& objectIds) {
    if (!isWriteEnabled())
        return currentSetId;
    // A set this source does not list is swapped for the null id, which does not open. A foreign
    // or stale id is thus treated as no set and is not written to.
    KoDbObjectPointer<KoDbViewRepModelSpaceViewSelSet> current(
        owns(currentSetId) ? currentSetId : KoDbObjectId::kNull, KoDbOpenMode::kForWrite);
    const bool held = current.openStatus() == Vorn::eOk;
    if (partial) {
        if (!held)
            return addSelSet(objectIds);
        current->setSelectedObjIds(objectIds);
        return currentSetId;
    }
    if (!held)
        return KoDbObjectId::kNull;
    // Erasing comes first, so when it fails the source still lists the set and the view keeps its
    // id.
    if (current->erase() != Vorn::eOk ||
        change([&](KoDbViewRepModelSpaceSourceState& s) {
            std::erase(s.selSets, currentSetId.handle());
        }) != Vorn::eOk)
        return currentSetId;
    // The reactor hears of the set only after it is both erased and unlisted.
    if (IKoCorvaneEventReactor* reactor = KoCorvaneEventReactorMgr::corvaneEventReactor())
        reactor->selSetObjectErased(currentSetId);
    return KoDbObjectId::kNull;
}

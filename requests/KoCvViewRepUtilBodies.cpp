// The body sources of model-space and Merrow views: their dumps, their
// loading by the back end, and the naming data of the model space's bodies.

#include "requests/KoCvViewRepUtil.h"

#include "geomentobj/KoDb3dSolid.h"
#include "geomentobj/KoDbAssocPersSubentManager.h"
#include "geomentobj/KoDbImpModelerGeometry.h"
#include "geomentobj/KoDbRegion.h"
#include "geomentobj/KoDbSurface.h"
#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvDrawingOnBackEnd.h"
#include "requests/KoCvLentBody.h"
#include "requests/KoCvSnapshotBodies.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoCvPerfUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepMerrowSource.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const wchar_t* kModelSpaceMarks = L"ModeSpace";
constexpr const wchar_t* kMerrowMarks = L"Merrow";

// Every caller here tests the result for null before using it, so a new caller must do the same.
KoDbViewRepModelSpaceViewMgr* managerOf(KoDbDatabase* database) {
    return KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, true, KoString());
}

// The version of an out-of-date model-space dump: 10 x major + (minor mod 10)
// of the module's body-file version.
std::uint32_t bodyFileVersion() {
    const kobk::QSKVersion& version = *KoCorvaneUtil::defaultQSKVersion();
    // Only the last decimal digit of the minor version is kept, so it cannot carry into the major
    // part: 23.4 gives 10 x 23 + 4 = 234, and 23.14 gives 234 too.
    return 10u * version.majorVersion + version.minorVersion % 10u;
}

// The naming functions below accept just these classes and what derives from them; any other
// entity is passed over.
bool isBodyClass(const KoDbEntity& entity) {
    return entity.isKindOf(KoDb3dSolid::desc()) || entity.isKindOf(KoDbSurface::desc()) ||
           entity.isKindOf(KoDbRegion::desc());
}

// One dump of the model space or of the active Merrow design, between its
// timing marks; the back end loads the manifest only after a dump that
// worked and, when out of date, is first told that the bodies changed.
template <class Dump>
Vorn::ErrorStatus dumpAndLoad(KoDbDatabase* database, const wchar_t* marks, bool outOfDate,
                              const KoString& manifest, Dump&& dump) {
    KoCvPerfUtil::writeTimingData(marks, "Begin_DumpingSAB");
    // The dump runs here, inside the call, so the callers' lambdas may capture their locals by
    // reference.
    const Vorn::ErrorStatus status = dump();
    if (status == Vorn::eOk) {
        // The dirty mark has to reach the back end before the load request, or the load would
        // start with the bodies still counted as unchanged.
        if (outOfDate)
            KoCvViewRepUtil::setModelSpaceDirty(database);
        KoCvViewRepUtil::loadDWGBody(database, manifest);
    }
    // The closing mark is written after a failed dump as well, so the marks stay paired. The time
    // between them includes the load.
    KoCvPerfUtil::writeTimingData(marks, "End_DumpingSAB");
    return status;
}

} // namespace

void KoCvViewRepUtil::setModelSpaceDirty(KoDbDatabase* database) {
    if (const auto drawing = KoCvDrawingOnBackEnd::of(database))
        drawing->drawings.setModelSpaceDirty(drawing->documentId, true, nullptr);
}

// A missing drawing and a failed query both answer false. The dump functions then treat the bodies
// as not loaded and dump them again, rather than rely on bodies that may not be there.
bool KoCvViewRepUtil::isDWGBodyLoaded(KoDbDatabase* database) {
    const auto drawing = KoCvDrawingOnBackEnd::of(database);
    if (!drawing)
        return false;
    bool loaded = false;
    if (drawing->drawings.isDWGBodyLoaded(drawing->documentId, loaded, nullptr) != KoCv::eOk)
        return false;
    return loaded;
}

void KoCvViewRepUtil::loadDWGBody(KoDbDatabase* database, const KoString& manifestPath) {
    if (!database)
        return;
    // This branch comes before the drawing lookup because a Merrow document loads its bodies by
    // database and needs no drawing document id.
    if (koIsMerrowDoc()) {
        IKoCvRequestBackEnd::get().viewCompute().loadModelSourceBodies(database, manifestPath);
        return;
    }
    if (const auto drawing = KoCvDrawingOnBackEnd::of(database))
        drawing->drawings.loadDWGBody(drawing->documentId, manifestPath, nullptr);
}

// Decides between no dump, a dump of an up-to-date snapshot and a dump of an out-of-date one, then
// leaves the loading to dumpAndLoad.
Vorn::ErrorStatus KoCvViewRepUtil::dumpModelSpaceBodies(KoDbDatabase* database,
                                                        const KoDbObjectIdArray& changedBodies) {
    if (!database)
        return Vorn::eRefused;
    // Success here means only that nothing had to be done: no body is dumped or loaded in sketch
    // mode.
    if (isInViewSketchMode())
        return Vorn::eOk;
    KoDbViewRepModelSpaceViewMgr* manager = managerOf(database);
    if (!manager)
        return Vorn::eInvalidId;
    const KoString manifest = manager->manifestFilePath();
    // This is set ahead of the early return below, so it holds even when the call ends without a
    // dump.
    manager->setSnapshotNeedUpdate(true);
    const bool outOfDate = manager->isModelSpaceSnapshotOutOfDate();
    const bool loaded = isDWGBodyLoaded(database);
    // All three must hold to skip the work. A current snapshot is still dumped when the back end
    // has not loaded it or when the caller names changed bodies.
    if (!outOfDate && loaded && changedBodies.isEmpty())
        return Vorn::eOk;
    return dumpAndLoad(database, kModelSpaceMarks, outOfDate, manifest, [&] {
        // The first argument is false in one case only, an out-of-date snapshot whose bodies are
        // already loaded. The body-file version goes along only when out of date; a current
        // snapshot passes 0.
        return outOfDate ? manager->dumpToSAB(!loaded, changedBodies, bodyFileVersion())
                         : manager->dumpToSAB(true, changedBodies, 0);
    });
}

// Works on whichever design is active in the manager, so the caller must activate the wanted one
// first. Unlike the model-space dump it takes no list of changed bodies.
Vorn::ErrorStatus KoCvViewRepUtil::dumpMerrowBodies(KoDbDatabase* database) {
    if (!database)
        return Vorn::eRefused;
    KoDbViewRepModelSpaceViewMgr* manager = managerOf(database);
    if (!manager)
        return Vorn::eInvalidId;
    const KoString manifest = manager->merrowManifestFilePath();
    const bool loaded = isDWGBodyLoaded(database);
    const bool outOfDate = manager->isMerrowSnapshotOutOfDate(manager->activeMerrowSource());
    if (!outOfDate && loaded)
        return Vorn::eOk;
    // As for the model space, the flag is false only when the snapshot is out of date and the
    // bodies are loaded.
    return dumpAndLoad(database, kMerrowMarks, outOfDate, manifest,
                       [&] { return manager->dumpMerrowToSAB(outOfDate ? !loaded : true); });
}

Vorn::ErrorStatus KoCvViewRepUtil::setActiveMerrowSources(KoDbDatabase* database,
                                                          const KoDbObjectIdArray& viewRepIds) {
    // With no views the active design stays as it was.
    if (viewRepIds.isEmpty())
        return Vorn::eOk;
    KoDbViewRepModelSpaceViewMgr* manager = managerOf(database);
    if (!manager)
        return Vorn::eInvalidId;
    // Each design once, in the order the views name them.
    std::vector<KoMemMerrowSource*> sources;
    for (const KoDbObjectId& viewRepId : viewRepIds) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            continue;
        KoDbObjectPointer<KoDbViewRepMerrowSource> source(viewRep->impViewRep()->getSourceId(),
                                                          KoDbOpenMode::kForRead);
        if (source.openStatus() != Vorn::eOk)
            continue;
        KoMemMerrowSource* design = manager->getMemMerrowSource(source->path());
        // Views on designs A, B and A give the list A, B, so A is dumped once.
        if (design && std::find(sources.begin(), sources.end(), design) == sources.end())
            sources.push_back(design);
    }
    for (KoMemMerrowSource* design : sources) {
        // Activation must precede the dump, which asks the manager for the active design. After
        // the loop the last design in the list remains active.
        manager->setActiveMerrowSource(design);
        dumpMerrowBodies(database);
    }
    return Vorn::eOk;
}

Vorn::ErrorStatus KoCvViewRepUtil::insureSnapshotBodiesNamingData(KoDbDatabase* database,
                                                                  KoDbObjectIdArray& namedBodies) {
    const KoDbObjectIdArray bodies = koCvSnapshotBodyIds(database);
    if (bodies.isEmpty())
        return Vorn::eOk;
    return insureMandatoryPersSubentNamingData(bodies, namedBodies);
}

// Works in two passes: the first collects the ids whose naming data is not known to be complete,
// the second completes it for those that are bodies.
Vorn::ErrorStatus
KoCvViewRepUtil::insureMandatoryPersSubentNamingData(const KoDbObjectIdArray& entityIds,
                                                     KoDbObjectIdArray& namedBodies) {
    // The result is emptied before the input is read, so the two arguments must not be the same
    // array.
    namedBodies.removeAll();
    KoDbObjectIdArray candidates;
    for (const KoDbObjectId& id : entityIds)
        if (!hasAllMandatoryPersSubentNamingData(id))
            candidates.append(id);
    for (const KoDbObjectId& id : candidates) {
        KoDbObjectPointer<KoDbEntity> entity(id, KoDbOpenMode::kForRead);
        // The first pass also lets through ids that do not open or are no bodies, since the test
        // answers false for them; they are dropped here.
        if (entity.openStatus() != Vorn::eOk || !isBodyClass(*entity.object()))
            continue;
        KoDbAssocPersSubentManager::insureBodyHasMandatoryPersSubentNamingData(
            entity->database(), entity.object(), false);
        namedBodies.append(id);
    }
    return Vorn::eOk;
}

// False does not always mean that names are missing: it is also the answer for an entity that does
// not open, is of another class or yields no body.
bool KoCvViewRepUtil::hasAllMandatoryPersSubentNamingData(const KoDbObjectId& entityId) {
    KoDbObjectPointer<KoDbEntity> entity(entityId, KoDbOpenMode::kForRead);
    if (entity.openStatus() != Vorn::eOk || !isBodyClass(*entity.object()))
        return false;
    // Declared after the entity pointer and so destroyed before it: the entity stays open for as
    // long as its body is in use.
    const KoCvLentBody body(entity.object());
    return body.get() &&
           KoDbAssocPersSubentManager::doesBodyHaveAllMandatoryPersSubentNamingData(body.get());
}

// What the view commands ask of a view's model and of the model space.

#include "velmirobj/KoDbViewRepUtil.h"

#include "geomentobj/KoDbBodyEntity.h"
#include "geomentobj/KoModelExtents.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

namespace {

// Answers questions about a view's children and section line, measures model bodies, and builds a
// camera from the current model view. The extents functions gather bodies, from a snapshot of
// model space or from the active Merrow design, and pass them to KoModelExtents. They add to the
// caller's box rather than reset it, so results can be accumulated. The camera function reads its
// two points from system variables through readPoint, which fails when a variable is absent or not
// a 3D point.
bool readPoint(const wchar_t* name, KoGePoint3d& point) {
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(name);
    if (variable == nullptr || variable->value().type != kRbPoint3d)
        return false;
    const KoRbValue& value = variable->value();
    point = KoGePoint3d(value.point[0], value.point[1], value.point[2]);
    return true;
}

} // namespace

bool KoDbViewRepUtil::hasChildViewButNotDetail(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk || viewRep->impViewRep() == nullptr)
        return false;
    KoDbDatabase* database = viewRepId.database();
    // Children are stored as handles, so each is turned into an id through the parent's own
    // database. A child that does not open is not counted, and the first one that is no detail
    // view settles the answer.
    for (KoDbHandle handle : viewRep->impViewRep()->childViewRepHandles()) {
        KoDbObjectPointer<KoDbViewRep> child(database->getKoDbObjectId(handle),
                                             KoDbOpenMode::kForRead);
        if (child.openStatus() == Vorn::eOk && child->viewType() != KoDbViewRep::kDetailView)
            return true;
    }
    return false;
}

bool KoDbViewRepUtil::isValidSectionLine(const KoDbSectionSymbol* symbol,
                                         const KoDbViewRepInfo& info, bool) {
    if (symbol != nullptr)
        return true;
    // With no symbol given, the view rep's own symbol must open; a view rep that does not open
    // gives false.
    KoDbObjectPointer<KoDbViewRep> viewRep(info.viewRepId(), KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    KoDbObjectPointer<KoDbSectionSymbol> own(viewRep->viewSymbolId(), KoDbOpenMode::kForRead);
    return own.openStatus() == Vorn::eOk;
}

Vorn::ErrorStatus KoDbViewRepUtil::getSolidsExtents(KoDbDatabase* database, bool partial,
                                                    const KoDbObjectIdArray& bodyIds,
                                                    KoDbExtents& extents) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    KoDbViewRepModelSpaceBodyOccurrenceSnapshot now;
    if (!now.take(database))
        return Vorn::eOpenFailed;
    std::vector<KoModelBody> bodies;
    int found = 0;
    for (const KoDbViewRepModelSpaceBodyRecord& record : now.getBodyRecords()) {
        if (partial && !bodyIds.contains(record.bodyObjId()))
            continue;
        // Counted before the body is opened, so a listed body without geometry still counts as
        // found and adds nothing to the box.
        ++found;
        KoDbObjectPointer<KoDbBodyEntity> entity(record.bodyObjId(), KoDbOpenMode::kForRead);
        if (entity.openStatus() == Vorn::eOk && entity->hasBody())
            bodies.push_back(entity->body());
    }
    KoGePoint3d minimum;
    KoGePoint3d maximum;
    // When the bodies give no extents, the caller's box stays as it was.
    if (KoModelExtents::of(bodies, minimum, maximum)) {
        extents.addPoint(minimum);
        extents.addPoint(maximum);
    }
    // With three ids listed and two of them in model space, found is 2 against a length of 3. The
    // answer is eInvalidId, although the two bodies are already in the box.
    return partial && found != bodyIds.length() ? Vorn::eInvalidId : Vorn::eOk;
}

Vorn::ErrorStatus KoDbViewRepUtil::getMerrowModelExtents(KoDbDatabase* database,
                                                         KoDbExtents& extents) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    const KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, false, KoString());
    const KoMemMerrowSource* design = manager ? manager->activeMerrowSource() : nullptr;
    KoGePoint3d minimum;
    KoGePoint3d maximum;
    // Both points are added only after this check, so a failure leaves the caller's extents
    // unchanged.
    if (design == nullptr || !KoModelExtents::of(design->bodies(), minimum, maximum))
        return Vorn::eGeneralFailure;
    extents.addPoint(minimum);
    extents.addPoint(maximum);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbViewRepUtil::getCurrentModelViewCamera(KoDbDatabase* database,
                                                             KoDbViewRepCamera& camera) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    KoGePoint3d target;
    KoGePoint3d direction;
    if (!readPoint(L"TARGET", target) || !readPoint(L"VIEWDIR", direction))
        return Vorn::eRefused;
    const KoGeVector3d toEye = direction.asVector();
    if (toEye.isZeroLength())
        return Vorn::eRefused;
    // Only the direction of VIEWDIR matters; its length is dropped, and the eye ends up one unit
    // from the target.
    const KoGeVector3d along = toEye.normal();
    KoGeVector3d up(0.0, 0.0, 1.0);
    // Looking straight up or down, Z has no part square to the view direction, and the subtraction
    // below would leave a zero vector to normalise. Y takes its place.
    if (up.isParallelTo(along))
        up = KoGeVector3d(0.0, 1.0, 0.0);
    // Removes the part of up that lies along the view direction. For VIEWDIR (1,0,1), along is
    // about (0.707,0,0.707), the difference is (-0.5,0,0.5), and up becomes about
    // (-0.707,0,0.707).
    up = (up - along * up.dotProduct(along)).normal();
    return camera.setEyeTargetUpVector(target + along, target, up);
}

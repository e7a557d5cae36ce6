// The object library's sketch utilities: server views of view reps, the
// transforms between host model space and a view's space, detail boundary
// points, the tags of sketch entities and the evaluation of sketch blocks.

#include "velmirobj/KoDbViewRepUtil.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbCircle.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPolyline.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "velmirobj/KoDbViewSketchBlockTableRecordEvaluationCallback.h"
#include "velmirobj/KoRxSketchManager.h"
#include "velmirobj/KoRxSymbolSketch.h"
#include "velmirobj/testing.h"

#include <algorithm>
#include <cmath>

namespace {

// False if a component is NaN or infinite. viewModelSpaceToViewSpaceXform runs its vectors through
// this before it normalises them.
bool isFinite(const KoGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Four segments, each starting where the one before ended, the last closing
// on the first, each turn a right angle.
bool isRectangle(const KoArray<KoGeCurve3d*>& curves) {
    if (curves.length() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const KoGeCurve3d* curve = curves[i];
        // The remainder closes the loop: for i = 3 the next curve is curves[0], so the last side
        // must end where the first begins.
        const KoGeCurve3d* next = curves[(i + 1) % 4];
        if (!curve || !next || curve->type() != KoGe::kLineSeg3d ||
            next->type() != KoGe::kLineSeg3d)
            return false;
        const auto& side = static_cast<const KoGeLineSeg3d&>(*curve);
        const auto& following = static_cast<const KoGeLineSeg3d&>(*next);
        const KoGeVector3d along = side.endPoint() - side.startPoint();
        const KoGeVector3d onward = following.endPoint() - following.startPoint();
        // A side of zero length has no direction to measure a turn by, so it is refused before the
        // perpendicular test.
        if (!side.endPoint().isEqualTo(following.startPoint()) || along.isZeroLength() ||
            !along.isPerpendicularTo(onward))
            return false;
    }
    return true;
}

} // namespace

Vorn::ErrorStatus KoDbViewRepUtil::getViewIdFromViewRepId(const KoDbObjectId& viewRepId,
                                                          std::uint64_t& viewId) {
    // Cleared first, so the caller reads 0 and not an old ID when the view rep does not open.
    viewId = 0;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    viewId = viewRep->briskenDrawingViewId();
    // A view rep that opens but holds no server view gives eInvalidId, so eOk comes only with a
    // nonzero ID.
    return viewId == 0 ? Vorn::eInvalidId : Vorn::eOk;
}

// The inverse of the factor that viewModelSpaceToPaperSpaceXform applies to the camera, so this
// goes from drawing units to server units: with a factor of 10, a length of 50 becomes 5.
KoGeMatrix3d KoDbViewRepUtil::vornToBrkUnitConversionXfrom(const KoDbDatabase* database) {
    return KoGeMatrix3d::scaling(1.0 / getUnitConversionFactor(database));
}

// Builds a right-handed frame at the target, z pointing to the eye, and inverts it so that model
// points come out in view coordinates with the target at the origin. With the target at the
// origin, the eye at (0, -5, 0) and up (0, 0, 1), x is (1, 0, 0) and y is (0, 0, 1), so the model
// point (2, 0, 3) becomes (2, 3, 0).
KoGeMatrix3d KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(const KoGePoint3d& eye,
                                                             const KoGePoint3d& target,
                                                             const KoGeVector3d& up) {
    const KoGeVector3d direction = eye - target;
    // An up vector parallel to the line of sight makes the cross product below zero and leaves x
    // without a direction. These cameras get the identity, which the caller cannot tell from a
    // real result.
    if (!isFinite(direction) || !isFinite(target.asVector()) || !isFinite(up) ||
        direction.isZeroLength() || up.isZeroLength() || up.isParallelTo(direction))
        return KoGeMatrix3d::kIdentity;
    const KoGeVector3d z = direction.normal();
    const KoGeVector3d x = up.crossProduct(z).normal();
    // The up vector need not be square to z: x is square to both, and y is rebuilt from z and x.
    // Both are unit vectors at right angles, so y needs no normalising.
    const KoGeVector3d y = z.crossProduct(x);
    return KoGeMatrix3d::coordSystem(target, x, y, z).inverse();
}

// Reduces a detail boundary to two points and a fence type. A single closed circle gives its
// centre and a point on it, a rectangle two opposite corners. The outputs are written only after
// the curves pass, so a refusal leaves them as they were.
Vorn::ErrorStatus
KoDbViewRepUtil::getBoundaryPointsFromCurve(const KoArray<KoGeCurve3d*>& curves,
                                            KoArray<KoGePoint3d>& points,
                                            kobk::ViewEnums::EDetailViewFenceType& fence) {
    if (curves.length() == 1 && curves[0] && curves[0]->type() == KoGe::kCircArc3d) {
        const auto& circle = static_cast<const KoGeCircArc3d&>(*curves[0]);
        // The negated comparison also refuses a NaN radius.
        if (!circle.isClosed() || !(circle.radius() > 0.0))
            return Vorn::eRefused;
        points.removeAll();
        points.append(circle.center());
        // The distance between the two points is the radius, so the pair defines the circle within
        // its plane.
        points.append(circle.center() + circle.refVec().normal() * circle.radius());
        fence = kobk::ViewEnums::kFenceCircular;
        return Vorn::eOk;
    }
    if (!isRectangle(curves))
        return Vorn::eRefused;
    points.removeAll();
    points.append(static_cast<const KoGeLineSeg3d*>(curves[0])->startPoint());
    // The third side starts at the corner opposite the first side's start. For corners (0, 0), (4,
    // 0), (4, 2), (0, 2) in order, the points are (0, 0) and (4, 2).
    points.append(static_cast<const KoGeLineSeg3d*>(curves[2])->startPoint());
    fence = kobk::ViewEnums::kFenceRectangular;
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbViewRepUtil::getAllTagsForPolylineOrCircle(const KoDbEntity* entity,
                                                                 KoArray<std::int32_t>& vertexTags,
                                                                 KoArray<std::int32_t>& edgeTags) {
    if (!entity ||
        !(entity->isKindOf(KoDbPolyline::desc()) || entity->isKindOf(KoDbCircle::desc())))
        return Vorn::eRefused;
    // The tags are read through the common curve base, so one path serves both kinds. The arrays
    // are emptied only after the kind check, and a refusal leaves them alone.
    const auto& curve = static_cast<const KoDbCurve&>(*entity);
    vertexTags.removeAll();
    edgeTags.removeAll();
    for (std::int32_t tag : curve.vertexTags())
        vertexTags.append(tag);
    for (std::int32_t tag : curve.edgeTags())
        edgeTags.append(tag);
    return Vorn::eOk;
}

KoDbViewSketchBlockTableRecordEvaluationCallback::KoDbViewSketchBlockTableRecordEvaluationCallback(
    const KoRxSketchManager* manager, const KoDbObjectId& blockId, int)
    : mBlockId(blockId) {
    if (!manager)
        return;
    for (const KoDbObjectId& sketchId : manager->sketchObjectIds()) {
        // Opening the object as a KoRxSymbolSketch is the filter: an ID that does not open as one
        // is left out of the list.
        KoDbObjectPointer<KoRxSymbolSketch> sketch(sketchId, KoDbOpenMode::kForRead);
        if (sketch.openStatus() == Vorn::eOk)
            mSymbolSketches.append(sketchId);
    }
}

// A definition evaluates when its entity is a polyline or circle of the block.
Vorn::ErrorStatus KoDbViewRepUtil::evaluateViewSketchBlockTableRecord(
    const KoDbObjectId& blockId, KoDbViewSketchBlockTableRecordEvaluationCallback& callback) {
    if (kotest::hasViewRepFault(kotest::ViewRepFault::evaluateViewSketch))
        return Vorn::eGeneralFailure;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return block.openStatus();
    const KoDbObjectIdArray entities = block->entityIds();
    // Old results are dropped only once the block has opened. After a failure the callback still
    // holds those of the previous evaluation.
    callback.mResults.clear();
    for (const KoDbObjectId& sketchId : callback.mSymbolSketches) {
        KoDbObjectPointer<KoRxSymbolSketch> sketch(sketchId, KoDbOpenMode::kForRead);
        // A sketch that no longer opens gets a null definition, so it goes through the same checks
        // and is reported as not evaluated.
        const KoDbObjectId definition =
            sketch.openStatus() == Vorn::eOk ? sketch->definitionEntityId() : KoDbObjectId::kNull;
        KoDbObjectPointer<KoDbEntity> entity(definition, KoDbOpenMode::kForRead);
        const bool evaluated =
            entity.openStatus() == Vorn::eOk && entities.contains(definition) &&
            (entity->isKindOf(KoDbPolyline::desc()) || entity->isKindOf(KoDbCircle::desc()));
        // Each listed sketch gets an entry, evaluated or not, so result i belongs to symbol sketch
        // i. The flag marks failure, hence the negation.
        callback.mResults.push_back({sketchId, !evaluated});
    }
    return Vorn::eOk;
}

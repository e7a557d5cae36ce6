// The walk of a view-compute request's forest after the server recomputed:
// each view takes its server camera, its projected body holders are brought
// up to date, its view sketches follow a changed camera, and the section
// lines and detail boundaries drawn in it go to the server views they define.

#include "requests/KoCvViewComputeRequest.h"

#include "kodb/KoDbBlockReference.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeCurve3d.h"
#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvViewRepUtil.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepComputeContext.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/KoDbViewSketchBlockTableRecordEvaluationCallback.h"
#include "velmirobj/KoRxSketchManager.h"
#include "velmirobj/KoRxSymbolSketch.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kNoImplementation = 15;
constexpr int kNoSketchBlock = 16;
// The camera tolerance of eyes and up vectors.
const KoGeTol kCameraTol(1e-6, 1e-6);

IKoCvDrawingMgr& drawings() {
    return IKoCvBackEnd::get().appMgr().drawingMgr();
}

bool isFinite(const KoGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool isFinite(const KoGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

KoGePoint3d scaled(const KoGePoint3d& p, double factor) {
    return {p.x * factor, p.y * factor, p.z * factor};
}

// An orthonormal view frame: z toward the eye, x = up × z, y = z × x. None
// for a camera that gives no frame: eye on the target, up zero or along
// the direction, or a value that is not finite.
struct Frame {
    KoGeVector3d x, y, z;
};
std::optional<Frame> frameOf(const KoGePoint3d& eye, const KoGePoint3d& target,
                             const KoGeVector3d& up) {
    const KoGeVector3d direction = eye - target;
    if (!isFinite(eye) || !isFinite(target) || !isFinite(up) || direction.isZeroLength() ||
        up.isZeroLength() || up.isParallelTo(direction))
        return std::nullopt;
    Frame frame;
    frame.z = direction.normal();
    frame.x = up.crossProduct(frame.z).normal();
    frame.y = frame.z.crossProduct(frame.x);
    return frame;
}

// The view's frame in drawing units placed by its block reference: the
// identity when the reference does not open, none when the camera gives no
// frame.
std::optional<KoGeMatrix3d> viewTransform(const KoDbViewRep& viewRep, double factor) {
    KoDbObjectPointer<KoDbBlockReference> reference(viewRep.viewBlockReference(),
                                                    KoDbOpenMode::kForRead);
    if (reference.openStatus() != Vorn::eOk)
        return KoGeMatrix3d::kIdentity;
    KoGePoint3d eye, target;
    KoGeVector3d up;
    viewRep.camera(eye, target, up);
    eye = scaled(eye, factor);
    target = scaled(target, factor);
    const std::optional<Frame> frame = frameOf(eye, target, up);
    if (!frame)
        return std::nullopt;
    return reference->blockTransform() *
           KoGeMatrix3d::coordSystem(target, frame->x, frame->y, frame->z);
}

// The view takes the server's camera when it differs from its own. A camera
// the server could not give, or one that gives no frame, leaves the view as
// it is. True when the camera changed.
bool takeServerCamera(std::uint32_t documentId, KoDbViewRep& viewRep) {
    KoGePoint3d eye, target;
    KoGeVector3d up;
    if (drawings().getCameraInfoFromView(documentId, viewRep.briskenDrawingViewId(), eye, target,
                                         up, nullptr) != KoCv::eOk)
        return false;
    KoGePoint3d ownEye, ownTarget;
    KoGeVector3d ownUp;
    viewRep.camera(ownEye, ownTarget, ownUp);
    if (eye.isEqualTo(ownEye, kCameraTol) && target.isEqualTo(ownTarget) &&
        up.isCodirectionalTo(ownUp, kCameraTol))
        return false;
    KoDbImpViewRep* imp = viewRep.impViewRep();
    return frameOf(eye, target, up) && imp && viewRep.upgradeOpen() == Vorn::eOk &&
           imp->setCamera(eye, target, up) == Vorn::eOk;
}

// Curves the walk made, freed with the holder.
struct OwnedCurves {
    KoArray<KoGeCurve3d*> curves;
    OwnedCurves() = default;
    OwnedCurves(const OwnedCurves&) = delete;
    OwnedCurves& operator=(const OwnedCurves&) = delete;
    ~OwnedCurves() {
        for (KoGeCurve3d* curve : curves)
            delete curve;
    }
};

// Pushes one symbol sketch, in server space, to the server view it defines.
// A sketch whose definition or child view cannot be had sends nothing.
void pushSymbolSketch(std::uint32_t documentId, const KoDbObjectId& sketchId,
                      const KoGeMatrix3d& toServer) {
    KoDbObjectPointer<KoRxSymbolSketch> sketch(sketchId, KoDbOpenMode::kForRead);
    if (sketch.openStatus() != Vorn::eOk)
        return;
    OwnedCurves geometry;
    sketch->exportGeometry(geometry.curves);
    IKoCvDrawingMgr::Tags vertexTags, edgeTags;
    {
        KoDbObjectPointer<KoDbEntity> definition(sketch->definitionEntityId(),
                                                 KoDbOpenMode::kForWrite);
        if (definition.openStatus() != Vorn::eOk)
            return;
        KoDbViewRepUtil::getAllTagsForPolylineOrCircle(definition.object(), vertexTags, edgeTags);
    }
    for (KoGeCurve3d* curve : geometry.curves)
        curve->transformBy(toServer);
    std::uint64_t childView = 0;
    if (KoDbViewRepUtil::getViewIdFromViewRepId(sketch->childViewId(), childView) != Vorn::eOk)
        return;
    if (sketch->isKindOf(KoRxSectionSketch::desc()) && !geometry.curves.isEmpty()) {
        drawings().editViewSketch(documentId, childView, geometry.curves, vertexTags, edgeTags,
                                  false, nullptr);
    } else if (sketch->isKindOf(KoRxDetailSketch::desc())) {
        IKoCvDrawingMgr::Points points;
        kobk::ViewEnums::EDetailViewFenceType fence{};
        if (KoDbViewRepUtil::getBoundaryPointsFromCurve(geometry.curves, points, fence) ==
            Vorn::eOk)
            drawings().editDetailViewBoundary(documentId, childView, points, fence, false);
    }
}

} // namespace

// Depth first, a view before its children, without the caller's stack: a
// drawing may chain its views as deep as it likes.
int KoCvViewComputeRequest::walk(std::uint32_t documentId, KoDbViewRepComputeContext& context) {
    using Visit = KoCvViewRepNode::Visit;
    int status = 0;
    KoCvViewRepNode::walk(mForest, [&](KoCvViewRepNode& node) {
        if (node.viewRepId.isNull())
            return Visit::skip;
        if (context.secondPass) {
            KoDbObjectPointer<KoDbViewRep> viewRep(node.viewRepId, KoDbOpenMode::kForWrite);
            if (viewRep.openStatus() != Vorn::eOk) {
                status = viewRep.openStatus();
                return Visit::stop;
            }
            if (KoDbImpViewRep* imp = viewRep->impViewRep())
                imp->updateSketchConstraintGroups();
            updateProjectedHolders(*viewRep.object(), node, context, false);
            return Visit::descend;
        }
        if (!prepareNodeOnServer(documentId, node))
            return Visit::skip;
        const bool descend = applyServerResults(documentId, node, context, status);
        if (status != 0)
            return Visit::stop;
        return descend ? Visit::descend : Visit::skip;
    });
    return status;
}

// The node's dirty state as the server or the request sees it, and for a
// dirty view the body overrides it needs first. False when the view and its
// children are to be left as they are.
bool KoCvViewComputeRequest::prepareNodeOnServer(std::uint32_t documentId, KoCvViewRepNode& node) {
    std::uint64_t viewId = 0;
    KoDbViewRep::SourceType source{};
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(node.viewRepId, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() == Vorn::eOk) {
            viewId = viewRep->briskenDrawingViewId();
            source = viewRep->sourceType();
        }
    }
    if (forceViewDirty()) {
        if (viewId != 0)
            drawings().setViewDirty(documentId, viewId, true);
        node.dirty = true;
    } else if (!node.dirty) {
        KoCvViewRepNode::queryDirtyFromServer(documentId, &node, false);
    }
    if (!node.dirty)
        return true;
    if (viewId == 0 || source == 0)
        return false;
    bool bodyStateDirty = false;
    drawings().isViewBodyStateDirty(documentId, viewId, bodyStateDirty, nullptr);
    if (!bodyStateDirty)
        return true;
    if (drawings().computeViewBodyOverrides(documentId, viewId, nullptr) != KoCv::eOk)
        return false;
    const bool hostSource = source == KoDbViewRep::kMerrow || source == KoDbViewRep::kModelSpace;
    return !hostSource || KoCvViewRepUtil::loadBodyOverrides(node.viewRepId) == Vorn::eOk;
}

bool KoCvViewComputeRequest::applyServerResults(std::uint32_t documentId, KoCvViewRepNode& node,
                                                KoDbViewRepComputeContext& context, int& status) {
    KoDbObjectPointer<KoDbViewRep> opened(node.viewRepId, KoDbOpenMode::kForRead);
    if (opened.openStatus() != Vorn::eOk) {
        status = opened.openStatus();
        return false;
    }
    KoDbViewRep& viewRep = *opened.object();
    const double factor = KoDbViewRepUtil::getUnitConversionFactor(database());
    const std::optional<KoGeMatrix3d> before = viewTransform(viewRep, factor);
    if (koIsMerrowDoc())
        IKoCvRequestBackEnd::get().viewCompute().syncViewRotation(node.viewRepId);
    const bool cameraChanged = takeServerCamera(documentId, viewRep);
    if (updateProjectedHolders(viewRep, node, context, cameraChanged) != 0)
        return false;
    if (cameraChanged) {
        const std::optional<KoGeMatrix3d> after = viewTransform(viewRep, factor);
        KoRxSketchManager* sketches =
            viewRep.impViewRep() ? viewRep.impViewRep()->getSketchManager() : nullptr;
        if (sketches && before && after)
            sketches->transformSketches(*after * before->inverse());
    }
    updateSymbolSketches(documentId, viewRep, node, cameraChanged);
    return true;
}

int KoCvViewComputeRequest::updateProjectedHolders(KoDbViewRep& viewRep,
                                                   const KoCvViewRepNode& node,
                                                   KoDbViewRepComputeContext& context,
                                                   bool cameraChanged) {
    if (const Vorn::ErrorStatus status = viewRep.upgradeOpen(); status != Vorn::eOk)
        return status;
    KoDbImpViewRep* imp = viewRep.impViewRep();
    KoDbViewRepBodyManager* bodies = imp ? imp->bodyManager() : nullptr;
    if (!bodies)
        return kNoImplementation;
    context.rebuildProjectedBodies =
        node.dirty || (viewRep.sourceType() == KoDbViewRep::kFile && cameraChanged);
    return bodies->updateProjectedHolders(context);
}

// A dirty view sends the sketches its evaluation settled, a view whose
// camera changed every sketch it holds.
int KoCvViewComputeRequest::updateSymbolSketches(std::uint32_t documentId, KoDbViewRep& viewRep,
                                                 const KoCvViewRepNode& node, bool cameraChanged) {
    if (const Vorn::ErrorStatus status = viewRep.upgradeOpen(); status != Vorn::eOk)
        return status;
    KoDbImpViewRep* imp = viewRep.impViewRep();
    KoRxSketchManager* sketches = imp ? imp->getSketchManager() : nullptr;
    if (!sketches)
        return kNoImplementation;
    KoDbObjectId blockId;
    {
        KoDbObjectPointer<KoDbBlockReference> reference(sketches->sketchBlockReferenceId(),
                                                        KoDbOpenMode::kForRead);
        if (reference.openStatus() == Vorn::eOk)
            blockId = reference->blockTableRecord();
    }
    if (blockId.isNull())
        return kNoSketchBlock;
    KoDbObjectIdArray list;
    if (node.dirty) {
        KoDbViewSketchBlockTableRecordEvaluationCallback evaluation(sketches, blockId, 0);
        if (!evaluation.symbolSketches().isEmpty()) {
            if (const Vorn::ErrorStatus status =
                    KoDbViewRepUtil::evaluateViewSketchBlockTableRecord(blockId, evaluation);
                status != Vorn::eOk)
                return status;
            if (!cameraChanged)
                for (const auto& result : evaluation.evaluationResults())
                    if (!result.sketch.isNull() && !result.flag)
                        list.append(result.sketch);
        }
    }
    if (cameraChanged)
        list = sketches->sketchObjectIds();
    KoGePoint3d eye, target;
    KoGeVector3d up;
    if (const Vorn::ErrorStatus status = viewRep.camera(eye, target, up); status != Vorn::eOk)
        return status;
    const double factor = KoDbViewRepUtil::getUnitConversionFactor(viewRep.database());
    const KoGeMatrix3d toServer =
        KoDbViewRepUtil::vornToBrkUnitConversionXfrom(viewRep.database()) *
        KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(scaled(eye, factor), scaled(target, factor),
                                                        up);
    for (const KoDbObjectId& sketchId : list)
        pushSymbolSketch(documentId, sketchId, toServer);
    return 0;
}

// The object library's transforms between host model space, a view's space
// and server units, and the two points of a detail boundary.

#include "velmirobj/KoDbViewRepUtil.h"

#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "velmirobj/KoDbImpViewRep.h"

#include <cmath>

namespace {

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
        const KoGeCurve3d* next = curves[(i + 1) % 4];
        if (!curve || !next || curve->type() != KoGe::kLineSeg3d ||
            next->type() != KoGe::kLineSeg3d)
            return false;
        const auto& side = static_cast<const KoGeLineSeg3d&>(*curve);
        const auto& following = static_cast<const KoGeLineSeg3d&>(*next);
        const KoGeVector3d along = side.endPoint() - side.startPoint();
        const KoGeVector3d onward = following.endPoint() - following.startPoint();
        if (!side.endPoint().isEqualTo(following.startPoint()) || along.isZeroLength() ||
            !along.isPerpendicularTo(onward))
            return false;
    }
    return true;
}

} // namespace

KoGeMatrix3d KoDbViewRepUtil::vornToBrkUnitConversionXfrom(const KoDbDatabase* database) {
    return KoGeMatrix3d::scaling(1.0 / getUnitConversionFactor(database));
}

KoGeMatrix3d KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(const KoGePoint3d& eye,
                                                             const KoGePoint3d& target,
                                                             const KoGeVector3d& up) {
    const KoGeVector3d direction = eye - target;
    if (!isFinite(direction) || !isFinite(target.asVector()) || !isFinite(up) ||
        direction.isZeroLength() || up.isZeroLength() || up.isParallelTo(direction))
        return KoGeMatrix3d::kIdentity;
    const KoGeVector3d z = direction.normal();
    const KoGeVector3d x = up.crossProduct(z).normal();
    const KoGeVector3d y = z.crossProduct(x);
    return KoGeMatrix3d::coordSystem(target, x, y, z).inverse();
}

KoGeMatrix3d KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return KoGeMatrix3d::kIdentity;
    const KoDbViewRepCamera camera = viewRep->impViewRep()->camera();
    return viewModelSpaceToViewSpaceXform(camera.eye(), camera.target(), camera.upVector());
}

Vorn::ErrorStatus
KoDbViewRepUtil::getBoundaryPointsFromCurve(const KoArray<KoGeCurve3d*>& curves,
                                            KoArray<KoGePoint3d>& points,
                                            kobk::ViewEnums::EDetailViewFenceType& fence) {
    if (curves.length() == 1 && curves[0] && curves[0]->type() == KoGe::kCircArc3d) {
        const auto& circle = static_cast<const KoGeCircArc3d&>(*curves[0]);
        if (!circle.isClosed() || !(circle.radius() > 0.0))
            return Vorn::eRefused;
        points.removeAll();
        points.append(circle.center());
        points.append(circle.center() + circle.refVec().normal() * circle.radius());
        fence = kobk::ViewEnums::kFenceCircular;
        return Vorn::eOk;
    }
    if (!isRectangle(curves))
        return Vorn::eRefused;
    points.removeAll();
    points.append(static_cast<const KoGeLineSeg3d*>(curves[0])->startPoint());
    points.append(static_cast<const KoGeLineSeg3d*>(curves[2])->startPoint());
    fence = kobk::ViewEnums::kFenceRectangular;
    return Vorn::eOk;
}

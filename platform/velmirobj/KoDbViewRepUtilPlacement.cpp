// Where views go on the paper: the section view's slide line and side, and
// the transforms between a view's model space and its paper.

#include "velmirobj/KoDbViewRepUtil.h"

#include "koge/KoGeLine3d.h"
#include "velmirobj/KoDbImpViewRep.h"

#include <cmath>

namespace {

// The distance of the point from the line through c square to d (in the
// paper's plane); infinite for a zero d.
double offSquareLine(const KoGePoint3d& point, const KoGePoint3d& c, const KoGeVector3d& d) {
    const KoGeVector3d flat(d.x, d.y, 0.0);
    if (flat.isZeroLength())
        return INFINITY;
    // Along the square line is across d, so the distance from that line is
    // the offset along d.
    const KoGeVector3d v(point.x - c.x, point.y - c.y, 0.0);
    return std::fabs(v.dotProduct(flat.normal()));
}

} // namespace

bool KoDbViewRepUtil::getSectionViewConstraintToLine(const KoGePoint3d& point,
                                                     const KoGePoint3d& parentPoint,
                                                     const KoGeVector3d& firstDirection,
                                                     const KoGeVector3d& lastDirection,
                                                     KoGeLine3d& line, bool& constrainToFirst) {
    const double first = offSquareLine(point, parentPoint, firstDirection);
    const double last = offSquareLine(point, parentPoint, lastDirection);
    if (std::isinf(first) && std::isinf(last))
        return false;
    constrainToFirst = first <= last;
    const KoGeVector3d& d = constrainToFirst ? firstDirection : lastDirection;
    line.set(KoGePoint3d(parentPoint.x, parentPoint.y, 0.0), KoGeVector3d(-d.y, d.x, 0.0).normal());
    return true;
}

bool KoDbViewRepUtil::isSectionViewDirectionLeft(const KoGePoint3d& point, const KoGePoint3d& first,
                                                 const KoGePoint3d& last, std::int32_t) {
    const double cross =
        (last.x - first.x) * (point.y - first.y) - (last.y - first.y) * (point.x - first.x);
    return cross > 0.0;
}

KoGeMatrix3d KoDbViewRepUtil::viewModelSpaceToPaperSpaceXform(const KoDbViewRep* view) {
    if (view == nullptr || view->impViewRep() == nullptr)
        return KoGeMatrix3d::kIdentity;
    const KoDbImpViewRep& imp = *view->impViewRep();
    // The camera is kept in server units; the view's model space is the
    // drawing's.
    const double f = getUnitConversionFactor(view->database());
    const KoDbViewRepCamera camera = imp.camera();
    const KoGeMatrix3d matrix =
        viewSpaceToPaperSpaceXform(imp.center(), imp.rotationAngle(), imp.scale(false)) *
        viewModelSpaceToViewSpaceXform(KoGePoint3d::kOrigin + camera.eye().asVector() * f,
                                       KoGePoint3d::kOrigin + camera.target().asVector() * f,
                                       camera.upVector());
    return matrix.isSingular() ? KoGeMatrix3d::kIdentity : matrix;
}

KoGeMatrix3d KoDbViewRepUtil::paperSpaceToViewModelSpaceXform(const KoDbViewRep* view) {
    return viewModelSpaceToPaperSpaceXform(view).inverse();
}

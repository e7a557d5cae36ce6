/*
 * Builds, transforms and compares circular arcs. A transform carries the radius along as the
 * length of the reference vector.
 */
#include "koge/KoGeCircArc3d.h"

#include "koge/KoGeMatrix3d.h"

#include <cmath>

namespace {
KoGeVector3d anyPerpendicular(const KoGeVector3d& normal) {
    // The helper axis must not be nearly parallel to the normal, or the cross product would shrink
    // towards zero. For the normal (1, 0, 0) the Y axis is taken and the result is (0, 1, 0).
    const KoGeVector3d helper =
        std::fabs(normal.x) < 0.9 ? KoGeVector3d::kXAxis : KoGeVector3d::kYAxis;
    return normal.crossProduct(helper).crossProduct(normal).normal();
}
} // namespace

// mRefVec is computed from mNormal, which works because mNormal is declared before it.
KoGeCircArc3d::KoGeCircArc3d(const KoGePoint3d& center, const KoGeVector3d& normal, double radius)
    : mCenter(center), mNormal(normal.normal()), mRefVec(anyPerpendicular(mNormal)),
      mRadius(radius) {}

bool KoGeCircArc3d::isClosed() const {
    return std::fabs(mEndAngle - mStartAngle - 2.0 * std::numbers::pi) <= KoGeTol::kDefault;
}

KoGeCurve3d& KoGeCircArc3d::transformBy(const KoGeMatrix3d& matrix) {
    mCenter.transformBy(matrix);
    KoGeVector3d reference = mRefVec.normal() * mRadius;
    reference.transformBy(matrix);
    // With radius 2 and a matrix that triples lengths, the reference is now 6 long, the new
    // radius.
    mRadius = reference.length();
    mRefVec = reference.normal();
    mNormal.transformBy(matrix).normalize();
    return *this;
}

bool KoGeCircArc3d::operator==(const KoGeCircArc3d& o) const {
    return mCenter == o.mCenter && mNormal == o.mNormal && mRefVec == o.mRefVec &&
           mRadius == o.mRadius && mStartAngle == o.mStartAngle && mEndAngle == o.mEndAngle;
}

/*
 * Transforms and compares elliptical arcs. Each axis is stretched to its radius before the matrix
 * is applied, so its new length gives the radius and its new direction the unit axis.
 */
#include "koge/KoGeEllipArc3d.h"

#include "koge/KoGeMatrix3d.h"

KoGeCurve3d& KoGeEllipArc3d::transformBy(const KoGeMatrix3d& matrix) {
    mCenter.transformBy(matrix);
    KoGeVector3d major = mMajorAxis.normal() * mMajorRadius;
    KoGeVector3d minor = mMinorAxis.normal() * mMinorRadius;
    major.transformBy(matrix);
    minor.transformBy(matrix);
    mMajorRadius = major.length();
    mMinorRadius = minor.length();
    mMajorAxis = major.normal();
    mMinorAxis = minor.normal();
    // The start and end parameters stay unchanged, as they are measured from the axes, which have
    // moved along.
    return *this;
}

bool KoGeEllipArc3d::operator==(const KoGeEllipArc3d& o) const {
    return mCenter == o.mCenter && mMajorAxis == o.mMajorAxis && mMinorAxis == o.mMinorAxis &&
           mMajorRadius == o.mMajorRadius && mMinorRadius == o.mMinorRadius &&
           mStartAngle == o.mStartAngle && mEndAngle == o.mEndAngle;
}

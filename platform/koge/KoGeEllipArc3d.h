/*
 * Describes an elliptical arc by fields that are set on construction and afterwards change only
 * through transformBy or assignment. Its kind and its copy come from KoGeCurve3dOf, so the class
 * itself adds just the fields, their accessors, the transform and the comparison.
 */
#pragma once
// An elliptical arc: centre, unit major and minor axes, their radii and the
// start and end parameters (radians, from the major axis towards the minor).

#include "koge/KoGeCurve3d.h"
#include "koge/KoGeVector3d.h"

#include <numbers>

class KoGeEllipArc3d : public KoGeCurve3dOf<KoGeEllipArc3d, KoGe::kEllipArc3d> {
public:
    // Gives a full unit circle in the XY plane: both radii 1, parameters from 0 to 2 pi.
    KoGeEllipArc3d() = default;
    // Stores the arguments as given and does not normalise the axes, so the caller passes unit
    // vectors. Leaving out both angles gives the full ellipse.
    KoGeEllipArc3d(const KoGePoint3d& center, const KoGeVector3d& majorAxis,
                   const KoGeVector3d& minorAxis, double majorRadius, double minorRadius,
                   double startAngle = 0.0, double endAngle = 2.0 * std::numbers::pi)
        : mCenter(center), mMajorAxis(majorAxis), mMinorAxis(minorAxis), mMajorRadius(majorRadius),
          mMinorRadius(minorRadius), mStartAngle(startAngle), mEndAngle(endAngle) {}

    const KoGePoint3d& center() const { return mCenter; }
    const KoGeVector3d& majorAxis() const { return mMajorAxis; }
    const KoGeVector3d& minorAxis() const { return mMinorAxis; }
    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    double startAngle() const { return mStartAngle; }
    double endAngle() const { return mEndAngle; }

    KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) override;
    bool operator==(const KoGeEllipArc3d& other) const;

private:
    KoGePoint3d mCenter;
    KoGeVector3d mMajorAxis = KoGeVector3d::kXAxis;
    KoGeVector3d mMinorAxis = KoGeVector3d::kYAxis;
    double mMajorRadius = 1.0;
    double mMinorRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 2.0 * std::numbers::pi;
};

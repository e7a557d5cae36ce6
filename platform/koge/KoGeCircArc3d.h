#pragma once
// A circular arc: centre, plane normal, reference direction of angle 0, radius
// and the start and end angles (radians, counter-clockwise about the normal).

#include "koge/KoGeCurve3d.h"
#include "koge/KoGeVector3d.h"

#include <numbers>

class KoGeCircArc3d : public KoGeCurve3dOf<KoGeCircArc3d, KoGe::kCircArc3d> {
public:
    KoGeCircArc3d() = default;
    // A full circle; the reference direction is any one perpendicular to the normal.
    KoGeCircArc3d(const KoGePoint3d& center, const KoGeVector3d& normal, double radius);
    KoGeCircArc3d(const KoGePoint3d& center, const KoGeVector3d& normal, const KoGeVector3d& refVec,
                  double radius, double startAngle, double endAngle)
        : mCenter(center), mNormal(normal), mRefVec(refVec), mRadius(radius),
          mStartAngle(startAngle), mEndAngle(endAngle) {}

    const KoGePoint3d& center() const { return mCenter; }
    const KoGeVector3d& normal() const { return mNormal; }
    const KoGeVector3d& refVec() const { return mRefVec; }
    double radius() const { return mRadius; }
    double startAngle() const { return mStartAngle; }
    double endAngle() const { return mEndAngle; }
    bool isClosed() const;

    // Similarity transforms only: the radius follows the scale of the reference direction.
    KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) override;
    bool operator==(const KoGeCircArc3d& other) const;

private:
    KoGePoint3d mCenter;
    KoGeVector3d mNormal = KoGeVector3d::kZAxis;
    KoGeVector3d mRefVec = KoGeVector3d::kXAxis;
    double mRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 2.0 * std::numbers::pi;
};

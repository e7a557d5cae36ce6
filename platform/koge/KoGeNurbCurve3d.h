#pragma once
// A NURBS curve: degree, knot vector, control points and, for a rational
// curve, one weight per control point (no weights: every weight is 1).

#include "koge/KoGeCurve3d.h"

#include <vector>

class KoGeNurbCurve3d : public KoGeCurve3dOf<KoGeNurbCurve3d, KoGe::kNurbCurve3d> {
public:
    KoGeNurbCurve3d() = default;
    KoGeNurbCurve3d(int degree, std::vector<double> knots, std::vector<KoGePoint3d> controlPoints,
                    std::vector<double> weights = {}, bool periodic = false);

    int degree() const { return mDegree; }
    bool isPeriodic() const { return mPeriodic; }
    bool isRational() const { return !mWeights.empty(); }
    const std::vector<double>& knots() const { return mKnots; }
    const std::vector<KoGePoint3d>& controlPoints() const { return mControlPoints; }
    const std::vector<double>& weights() const { return mWeights; }
    // Degree at least 1, at least degree + 1 control points, knots = control
    // points + degree + 1 and not decreasing, weights none or one per control point.
    bool isValid() const;

    KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) override;
    bool operator==(const KoGeNurbCurve3d& other) const;

private:
    int mDegree = 1;
    bool mPeriodic = false;
    std::vector<double> mKnots;
    std::vector<KoGePoint3d> mControlPoints;
    std::vector<double> mWeights;
};

/*
 * Holds the curve's data as passed in. Construction checks nothing, so isValid has to be asked
 * before code relies on the sizes fitting together.
 */
#include "koge/KoGeNurbCurve3d.h"

#include "koge/KoGeMatrix3d.h"

#include <algorithm>
#include <cstdint>

KoGeNurbCurve3d::KoGeNurbCurve3d(int degree, std::vector<double> knots,
                                 std::vector<KoGePoint3d> controlPoints,
                                 std::vector<double> weights, bool periodic)
    : mDegree(degree), mPeriodic(periodic), mKnots(std::move(knots)),
      mControlPoints(std::move(controlPoints)), mWeights(std::move(weights)) {}

bool KoGeNurbCurve3d::isValid() const {
    if (mDegree < 1)
        return false;
    // The 64-bit sums keep degree + 1 from overflowing at the largest int.
    const auto points = static_cast<std::uint64_t>(mControlPoints.size());
    const auto order = static_cast<std::uint64_t>(mDegree) + 1;
    // A cubic with 4 control points has order 4 and needs 8 knots. Equal neighbouring knots pass
    // the sort check.
    return points >= order && mKnots.size() == points + order &&
           std::is_sorted(mKnots.begin(), mKnots.end()) &&
           (mWeights.empty() || mWeights.size() == points);
}

KoGeCurve3d& KoGeNurbCurve3d::transformBy(const KoGeMatrix3d& matrix) {
    // Knots and weights stay as they are, since an affine map acts on the control points alone.
    for (KoGePoint3d& point : mControlPoints)
        point.transformBy(matrix);
    return *this;
}

bool KoGeNurbCurve3d::operator==(const KoGeNurbCurve3d& o) const {
    // Missing weights and a full set of ones describe the same curve but compare unequal here.
    return mDegree == o.mDegree && mPeriodic == o.mPeriodic && mKnots == o.mKnots &&
           mControlPoints == o.mControlPoints && mWeights == o.mWeights;
}

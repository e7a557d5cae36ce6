/*
 * Holds a curve as an ordered vector of fit points, taken by value and moved in; the transform and
 * the exact comparison both work directly on that vector.
 */
#pragma once
// A polyline through its fit points.

#include "koge/KoGeCurve3d.h"

#include <vector>

class KoGePolyline3d : public KoGeCurve3dOf<KoGePolyline3d, KoGe::kPolyline3d> {
public:
    KoGePolyline3d() = default;
    explicit KoGePolyline3d(std::vector<KoGePoint3d> points) : mPoints(std::move(points)) {}

    int numFitPoints() const { return static_cast<int>(mPoints.size()); }
    // Bounds-checked: an index outside the list, negative ones included, throws std::out_of_range.
    const KoGePoint3d& fitPointAt(int index) const { return mPoints.at(index); }
    const std::vector<KoGePoint3d>& points() const { return mPoints; }
    void setPoints(std::vector<KoGePoint3d> points) { mPoints = std::move(points); }

    KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) override;
    bool operator==(const KoGePolyline3d& other) const { return mPoints == other.mPoints; }

private:
    std::vector<KoGePoint3d> mPoints;
};

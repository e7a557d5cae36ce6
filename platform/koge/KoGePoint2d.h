#pragma once
// A 2-D point (the view centre on a sheet).

#include "koge/KoGeTol.h"

struct KoGePoint2d {
    double x = 0.0;
    double y = 0.0;

    KoGePoint2d() = default;
    KoGePoint2d(double px, double py) : x(px), y(py) {}

    bool isEqualTo(const KoGePoint2d& other, const KoGeTol& tol = KoGeContext::gTol) const;
    bool operator==(const KoGePoint2d&) const = default;
};

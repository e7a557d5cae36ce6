/*
 * Transforms the fit points one by one in place and returns the same curve.
 */
#include "koge/KoGePolyline3d.h"

#include "koge/KoGeMatrix3d.h"

KoGeCurve3d& KoGePolyline3d::transformBy(const KoGeMatrix3d& matrix) {
    for (KoGePoint3d& point : mPoints)
        point.transformBy(matrix);
    return *this;
}

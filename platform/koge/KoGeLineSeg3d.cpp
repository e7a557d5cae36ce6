/*
 * Sets and transforms a segment through its endpoints alone, since an affine map keeps the points
 * between them in line.
 */
#include "koge/KoGeLineSeg3d.h"

#include "koge/KoGeMatrix3d.h"

KoGeLineSeg3d& KoGeLineSeg3d::set(const KoGePoint3d& start, const KoGePoint3d& end) {
    mStart = start;
    mEnd = end;
    return *this;
}

KoGeCurve3d& KoGeLineSeg3d::transformBy(const KoGeMatrix3d& matrix) {
    mStart.transformBy(matrix);
    mEnd.transformBy(matrix);
    return *this;
}

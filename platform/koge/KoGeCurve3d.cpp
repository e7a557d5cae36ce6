/*
 * Scales any curve through its own transformBy, using a scaling matrix about the given point.
 */
#include "koge/KoGeCurve3d.h"

#include "koge/KoGeMatrix3d.h"

KoGeCurve3d& KoGeCurve3d::scaleBy(double factor, const KoGePoint3d& about) {
    return transformBy(KoGeMatrix3d::scaling(factor, about));
}

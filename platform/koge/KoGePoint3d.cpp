/*
 * Implements distance, tolerant comparison and transformation of points; scaling goes through a
 * matrix too, so it shares the path of transformBy.
 */
#include "koge/KoGePoint3d.h"

#include "koge/KoGeMatrix3d.h"

const KoGePoint3d KoGePoint3d::kOrigin{0.0, 0.0, 0.0};

double KoGePoint3d::distanceTo(const KoGePoint3d& other) const {
    return (*this - other).length();
}

bool KoGePoint3d::isEqualTo(const KoGePoint3d& other, const KoGeTol& tol) const {
    return distanceTo(other) <= tol.equalPoint();
}

KoGePoint3d& KoGePoint3d::transformBy(const KoGeMatrix3d& m) {
    // The copy is needed because x and y are overwritten while later rows still read them.
    const KoGePoint3d p = *this;
    // The bottom matrix row is never read and nothing is divided by w, so projective matrices have
    // no perspective effect.
    x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
    y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
    z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
    return *this;
}

KoGePoint3d& KoGePoint3d::scaleBy(double factor, const KoGePoint3d& about) {
    return transformBy(KoGeMatrix3d::scaling(factor, about));
}

/*
 * Defines the point as a plain value whose operators keep positions and displacements apart by
 * type. In-place operations return the point itself, so calls can be chained.
 */
#pragma once
// A 3-D point.

#include "koge/KoGeTol.h"
#include "koge/KoGeVector3d.h"

// A forward declaration suffices for the reference below, and including the matrix header would be
// circular because it includes this one.
class KoGeMatrix3d;

struct KoGePoint3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static const KoGePoint3d kOrigin;

    KoGePoint3d() = default;
    KoGePoint3d(double px, double py, double pz) : x(px), y(py), z(pz) {}

    double distanceTo(const KoGePoint3d& other) const;
    bool isEqualTo(const KoGePoint3d& other, const KoGeTol& tol = KoGeContext::gTol) const;
    KoGePoint3d& transformBy(const KoGeMatrix3d& matrix);
    KoGePoint3d& scaleBy(double factor, const KoGePoint3d& about = kOrigin);

    KoGePoint3d operator+(const KoGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KoGePoint3d operator-(const KoGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    // Point minus point gives the displacement from p to this point; adding it to p leads back, up
    // to rounding.
    KoGeVector3d operator-(const KoGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    KoGeVector3d asVector() const { return {x, y, z}; }
    // Compares coordinates exactly; isEqualTo is the one that allows for rounding.
    bool operator==(const KoGePoint3d&) const = default;
};

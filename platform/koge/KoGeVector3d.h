/*
 * A plain value type with public components: the arithmetic operators return new vectors, while
 * normalize and transformBy change the object and return it. Methods that take a tolerance fall
 * back to the library-wide one, read at each call, so changing that default changes later results.
 */
#pragma once
// A 3-D vector.

#include "koge/KoGeTol.h"

class KoGeMatrix3d;

struct KoGeVector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // Defined in a source file, so a static initialiser in another source file may run before
    // these values are set.
    static const KoGeVector3d kXAxis;
    static const KoGeVector3d kYAxis;
    static const KoGeVector3d kZAxis;

    KoGeVector3d() = default;
    KoGeVector3d(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

    double length() const;
    bool isZeroLength(const KoGeTol& tol = KoGeContext::gTol) const;
    // A zero-length vector stays as it is.
    KoGeVector3d& normalize(const KoGeTol& tol = KoGeContext::gTol);
    // Works on a copy; a zero-length vector comes back unchanged, so callers cannot count on a
    // result of length 1.
    KoGeVector3d normal(const KoGeTol& tol = KoGeContext::gTol) const;
    double dotProduct(const KoGeVector3d& other) const;
    KoGeVector3d crossProduct(const KoGeVector3d& other) const;
    bool isParallelTo(const KoGeVector3d& other, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isCodirectionalTo(const KoGeVector3d& other, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isPerpendicularTo(const KoGeVector3d& other, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isEqualTo(const KoGeVector3d& other, const KoGeTol& tol = KoGeContext::gTol) const;
    // Linear part only: a translation does not move a vector.
    KoGeVector3d& transformBy(const KoGeMatrix3d& matrix);

    KoGeVector3d operator+(const KoGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KoGeVector3d operator-(const KoGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    KoGeVector3d operator-() const { return {-x, -y, -z}; }
    KoGeVector3d operator*(double f) const { return {x * f, y * f, z * f}; }
    // Exact comparison: x values of 0.1 + 0.2 and 0.3 differ here, though isEqualTo accepts them
    // at the default tolerance.
    bool operator==(const KoGeVector3d&) const = default;
};

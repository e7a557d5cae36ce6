#pragma once
// A 4x4 transformation matrix, row by row; points are column vectors, so a
// product A * B applies B first.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

class KoGeMatrix3d {
public:
    static const KoGeMatrix3d kIdentity;

    KoGeMatrix3d();

    double operator()(int row, int column) const { return entry[row][column]; }
    double& operator()(int row, int column) { return entry[row][column]; }

    static KoGeMatrix3d translation(const KoGeVector3d& offset);
    static KoGeMatrix3d scaling(double factor, const KoGePoint3d& about = KoGePoint3d::kOrigin);
    // Maps the coordinate system (origin, x, y, z) given in world coordinates
    // onto the world system: a point at (1, 0, 0) lands on origin + x.
    static KoGeMatrix3d coordSystem(const KoGePoint3d& origin, const KoGeVector3d& xAxis,
                                    const KoGeVector3d& yAxis, const KoGeVector3d& zAxis);
    // Maps the 'from' system onto the 'to' system.
    static KoGeMatrix3d alignCoordSys(const KoGePoint3d& fromOrigin, const KoGeVector3d& fromX,
                                      const KoGeVector3d& fromY, const KoGeVector3d& fromZ,
                                      const KoGePoint3d& toOrigin, const KoGeVector3d& toX,
                                      const KoGeVector3d& toY, const KoGeVector3d& toZ);

    KoGeMatrix3d& setCoordSystem(const KoGePoint3d& origin, const KoGeVector3d& xAxis,
                                 const KoGeVector3d& yAxis, const KoGeVector3d& zAxis);
    void getCoordSystem(KoGePoint3d& origin, KoGeVector3d& xAxis, KoGeVector3d& yAxis,
                        KoGeVector3d& zAxis) const;
    KoGeVector3d translation() const;
    KoGeMatrix3d& setTranslation(const KoGeVector3d& offset);

    bool isSingular() const;
    // A singular matrix has no inverse: invert answers false and keeps the
    // matrix, inverse answers the matrix unchanged.
    bool invert();
    KoGeMatrix3d inverse() const;

    KoGeMatrix3d operator*(const KoGeMatrix3d& right) const;
    bool operator==(const KoGeMatrix3d&) const = default;

    double entry[4][4];
};

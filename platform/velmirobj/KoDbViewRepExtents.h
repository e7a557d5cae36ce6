#pragma once
// The box around a drawing view's curves: exact for segments and polylines,
// the control points for NURBS curves (which the curve never leaves), and for
// arcs their end points and 256 points along them. An unbounded line adds
// its base point. Empty until a point is added: size and middle are then 0.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

class KoGeCurve3d;

class KoDbViewRepExtents {
public:
    void add(const KoGePoint3d& point);
    void add(const KoGeCurve3d& curve);

    bool isEmpty() const { return mEmpty; }
    KoGeVector3d size() const { return mEmpty ? KoGeVector3d() : mUpper - mLower; }
    KoGePoint3d middle() const { return mEmpty ? KoGePoint3d() : mLower + size() * 0.5; }

private:
    bool mEmpty = true;
    KoGePoint3d mLower;
    KoGePoint3d mUpper;
};

#pragma once
// A plane through a point with a normal; the module only names it.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

struct KoGePlane {
    KoGePoint3d origin;
    KoGeVector3d normal = KoGeVector3d::kZAxis;
};

#pragma once
// What a projection needs of a view: the camera (eye, target, up direction),
// the scale and the view centre, as a view record carries them.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

struct KoViewCamera {
    KoGePoint3d eye{0.0, 0.0, 1.0};
    KoGePoint3d target{0.0, 0.0, 0.0};
    KoGeVector3d up{0.0, 1.0, 0.0};
    double scale = 1.0;
    KoGePoint3d center{0.0, 0.0, 0.0};
};

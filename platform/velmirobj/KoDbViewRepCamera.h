#pragma once
// The camera of a drawing view: eye point, target point, up vector.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/VornStatus.h"
#include "velmirobj/KoCorvaneObj.h"

class KoDbViewRepCamera {
public:
    KoDbViewRepCamera() = default;
    KoDbViewRepCamera(const KoGePoint3d& eye, const KoGePoint3d& target, const KoGeVector3d& up)
        : mEye(eye), mTarget(target), mUp(up) {}

    const KoGePoint3d& eye() const { return mEye; }
    const KoGePoint3d& target() const { return mTarget; }
    const KoGeVector3d& upVector() const { return mUp; }
    Vorn::ErrorStatus setEyeTargetUpVector(const KoGePoint3d& eye, const KoGePoint3d& target,
                                           const KoGeVector3d& up);

    // Turns the camera of a view into the camera of the view placed in the
    // zone around it. With d the direction from eye to target, u the up vector
    // made square to d and r = d x u (to the right on the paper), the view in
    // a side zone looks from that side when projection is 1 (right: from r,
    // top: from u, left: from -r, bottom: from -u) and from the opposite side
    // when it is -1. Looking from r or -r keeps u as up; from u the new up is
    // d, from -u it is -d. A corner zone looks from the front and the corner:
    // along -(projection * (sx r + sy u) - d) normalised, sx and sy the
    // corner's side (1 right or top, -1 left or bottom), with up u made square
    // to the new direction. The target and the eye's distance are kept.
    // False, and the camera unchanged, for the centre or a zone outside 1 to
    // 8, a projection other than 1 or -1, or a camera whose eye is its target
    // or whose up vector is zero or parallel to its direction.
    static bool adjustCamera(KoCorvaneObj::ViewRepZoneType zone, int projection,
                             KoDbViewRepCamera& camera);

private:
    KoGePoint3d mEye{0.0, 0.0, 1.0};
    KoGePoint3d mTarget;
    KoGeVector3d mUp{0.0, 1.0, 0.0};
};

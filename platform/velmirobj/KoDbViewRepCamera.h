#pragma once
// The camera of a drawing view: eye point, target point, up vector.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/VornStatus.h"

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

private:
    KoGePoint3d mEye{0.0, 0.0, 1.0};
    KoGePoint3d mTarget;
    KoGeVector3d mUp{0.0, 1.0, 0.0};
};

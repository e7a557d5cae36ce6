#include "velmirobj/KoDbViewRepCamera.h"

Vorn::ErrorStatus KoDbViewRepCamera::setEyeTargetUpVector(const KoGePoint3d& eye,
                                                          const KoGePoint3d& target,
                                                          const KoGeVector3d& up) {
    mEye = eye;
    mTarget = target;
    mUp = up;
    return Vorn::eOk;
}

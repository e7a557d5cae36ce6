/*
 * Holds a view's camera and derives from it the camera of a neighbouring view. adjustCamera turns
 * the zone into two signs, builds square axes from the camera given, and overwrites that camera
 * last, after every check has passed.
 */
#include "velmirobj/KoDbViewRepCamera.h"

Vorn::ErrorStatus KoDbViewRepCamera::setEyeTargetUpVector(const KoGePoint3d& eye,
                                                          const KoGePoint3d& target,
                                                          const KoGeVector3d& up) {
    mEye = eye;
    mTarget = target;
    mUp = up;
    return Vorn::eOk;
}

namespace {

struct ZoneSide {
    int right; // 1 right, -1 left, 0 neither
    int top;   // 1 top, -1 bottom, 0 neither
};

bool zoneSide(KoCorvaneObj::ViewRepZoneType zone, ZoneSide& side) {
    // In zone order from kRight, going counter-clockwise on the paper; the fourth zone has index 3
    // and gives {-1, 1}, top left.
    static constexpr ZoneSide kSides[] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                          {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    if (zone < KoCorvaneObj::kRight || zone > KoCorvaneObj::kBottomRight)
        return false;
    side = kSides[zone - KoCorvaneObj::kRight];
    return true;
}

} // namespace

bool KoDbViewRepCamera::adjustCamera(KoCorvaneObj::ViewRepZoneType zone, int projection,
                                     KoDbViewRepCamera& camera) {
    ZoneSide side;
    if (!zoneSide(zone, side) || (projection != 1 && projection != -1))
        return false;
    const KoGeVector3d toTarget = camera.target() - camera.eye();
    if (toTarget.isZeroLength() || camera.upVector().isZeroLength() ||
        camera.upVector().isParallelTo(toTarget))
        return false;
    const double distance = toTarget.length();
    const KoGeVector3d d = toTarget.normal();
    const KoGeVector3d u = (camera.upVector() - d * camera.upVector().dotProduct(d)).normal();
    const KoGeVector3d r = d.crossProduct(u);
    const KoGeVector3d across = r * (projection * side.right) + u * (projection * side.top);

    KoGeVector3d from;
    KoGeVector3d up;
    if (side.right != 0 && side.top != 0) {
        // across has length sqrt(2) here, so the result needs normalising; in a side zone it is a
        // unit vector already.
        from = (across - d).normal();
        up = (u - from * u.dotProduct(from)).normal();
    } else if (side.right != 0) {
        from = across;
        up = u;
    } else {
        from = across;
        // u now lies along the view direction and cannot be up. With the default camera, the top
        // zone and projection 1, d is (0, 0, -1), the eye moves to (0, 1, 0) and up becomes (0, 0,
        // -1).
        up = d * (projection * side.top);
    }
    camera.mEye = camera.target() + from * distance;
    camera.mUp = up;
    return true;
}

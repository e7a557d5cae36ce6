/*
 * Turns a camera into right, up and towards-viewer unit axes once, at construction, and maps model
 * points and vectors by dot products with them. A camera that fails a check leaves the constructor
 * early with mValid still false.
 */
#include "geomentobj/KoViewFrame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 1e-9;

bool finite(const KoGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool finite(const KoGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

KoViewFrame::KoViewFrame(const KoViewCamera& camera) : mCamera(camera) {
    if (!std::isfinite(camera.scale) || camera.scale <= 0.0 || !finite(camera.eye) ||
        !finite(camera.target) || !finite(camera.up) || !finite(camera.center))
        return;
    const KoGeVector3d towards = camera.eye - camera.target;
    if (towards.length() <= kTolerance)
        return;
    mTowardsViewer = towards * (1.0 / towards.length());
    // Takes away the part of up that runs along the view: towards (0, 0, 1) and up (0, 1, 1) leave
    // (0, 1, 0). Nothing is left of a parallel up.
    const KoGeVector3d up = camera.up - mTowardsViewer * camera.up.dotProduct(mTowardsViewer);
    if (up.length() <= kTolerance * std::max(1.0, camera.up.length()))
        return;
    mUp = up * (1.0 / up.length());
    // Both factors are unit and perpendicular, so the product needs no scaling.
    mRight = mUp.crossProduct(mTowardsViewer);
    mValid = true;
}

KoGeVector3d KoViewFrame::toViewVector(const KoGeVector3d& v) const {
    return {mCamera.scale * mRight.dotProduct(v), mCamera.scale * mUp.dotProduct(v), 0.0};
}

KoGePoint3d KoViewFrame::toView(const KoGePoint3d& point) const {
    const KoGeVector3d offset = toViewVector(point - mCamera.target);
    return {mCamera.center.x + offset.x, mCamera.center.y + offset.y, mCamera.center.z};
}

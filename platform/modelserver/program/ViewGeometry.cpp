#include "ViewGeometry.h"

#include "geomentobj/KoHiddenLineBlock.h"
#include "geomentobj/KoViewProjector.h"

#include <algorithm>
#include <cmath>

namespace viewgeometry {

namespace {

constexpr double kEyeDistance = 10.0;

KoGeVector3d rotated(const KoGeVector3d& v, const KoGeVector3d& axis, double angle) {
    // Rodrigues' rotation about a unit axis.
    const KoGeVector3d k = axis.normal();
    return v * std::cos(angle) + k.crossProduct(v) * std::sin(angle) +
           k * (k.dotProduct(v) * (1.0 - std::cos(angle)));
}

} // namespace

HRESULT computeBlock(ModelLibrary& models, std::uint64_t viewId, const kobk::ViewData& data,
                     std::vector<std::uint8_t>& block) {
    const KoModelFile* model = nullptr;
    if (const HRESULT loaded = models.load(data.fullFileName, &model); FAILED(loaded))
        return loaded;
    const KoViewProjector projector(
        KoViewCamera{data.eye, data.target, data.upDirection, data.scale, data.center});
    KoHiddenLineBlock hiddenLines;
    hiddenLines.viewKey = viewId;
    hiddenLines.scale = data.scale;
    if (projector.project(model->bodies, hiddenLines.curves) != KoKernel::Status::kOk)
        return E_INVALIDARG;
    return hiddenLines.toBytes(block) == KoKernel::Status::kOk ? S_OK : E_FAIL;
}

HRESULT orient(std::int32_t orientation, const KoGePoint3d& target, kobk::ViewData& data) {
    struct Direction {
        KoGeVector3d towardsEye;
        KoGeVector3d up;
    };
    static const Direction kDirections[] = {{{0, -1, 0}, {0, 0, 1}},  {{0, 0, 1}, {0, 1, 0}},
                                            {{1, 0, 0}, {0, 0, 1}},   {{0, 1, 0}, {0, 0, 1}},
                                            {{0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}},
                                            {{1, -1, 1}, {-1, 1, 2}}};
    if (orientation < 0 || orientation >= static_cast<std::int32_t>(std::size(kDirections)))
        return E_INVALIDARG;
    const Direction& d = kDirections[orientation];
    data.target = target;
    data.eye = target + d.towardsEye.normal() * kEyeDistance;
    data.upDirection = d.up.normal();
    data.viewOrientation = kobk::ViewEnums::EViewOrientType(orientation);
    return S_OK;
}

HRESULT projectFrom(const kobk::ViewData& parent, std::int32_t zone, kobk::ViewData& data) {
    // The host's placement zones: 1 right, then anticlockwise to 8 bottom
    // right; 0 (centre) and -1 (undefined) place no projected view.
    if (zone < 1 || zone > 8)
        return E_INVALIDARG;
    const int side = zone - 1;
    const KoGeVector3d towardsEye = parent.eye - parent.target;
    const KoGeVector3d up = parent.upDirection.normal();
    const KoGeVector3d right = towardsEye.crossProduct(up).normal() * -1.0;
    // A quarter turn about the up direction for the sides, about the right
    // direction for top and bottom.
    const double kQuarter = std::acos(0.0);
    const int column = (side == 0 || side == 1 || side == 7) ? 1
                       : (side >= 3 && side <= 5)            ? -1
                                                             : 0;
    const int row = (side >= 1 && side <= 3) ? 1 : (side >= 5) ? -1 : 0;
    KoGeVector3d eye = rotated(towardsEye, up, column * kQuarter);
    KoGeVector3d newUp = up;
    eye = rotated(eye, right, -row * kQuarter);
    newUp = rotated(newUp, right, -row * kQuarter);
    data.eye = parent.target + eye;
    data.target = parent.target;
    data.upDirection = newUp.normal();
    return S_OK;
}

void rotate(kobk::ViewData& data, double angle) {
    data.upDirection = rotated(data.upDirection, data.eye - data.target, angle).normal();
}

HRESULT extents(const KoModelFile& model, KoGePoint3d& minimum, KoGePoint3d& maximum) {
    bool any = false;
    for (const KoModelBody& body : model.bodies) {
        for (const KoModelVertex& vertex : body.vertices) {
            const KoGePoint3d& p = vertex.point;
            if (!any) {
                minimum = maximum = p;
                any = true;
                continue;
            }
            minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y),
                       std::min(minimum.z, p.z)};
            maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y),
                       std::max(maximum.z, p.z)};
        }
    }
    return any ? S_OK : E_FAIL;
}

} // namespace viewgeometry

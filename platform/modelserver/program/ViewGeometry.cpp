/*
 * Works out view cameras and turns views into serialized hidden-line blocks. orient and
 * projectFrom fill a record's eye, target and up direction, rotate turns the up direction, and
 * computeBlocks reads such records to build one projection job per view. Its vectors run parallel
 * to the request, so an index means the same view from loading to the finished bytes. A view that
 * fails gets its own HRESULT and the others carry on.
 */
#include "ViewGeometry.h"

#include "geomentobj/KoHiddenLineBlock.h"
#include "geomentobj/KoModelExtents.h"
#include "geomentobj/KoViewBatch.h"

#include <algorithm>
#include <cmath>

namespace viewgeometry {

namespace {

constexpr double kEyeDistance = 10.0;

// The axis need not be of unit length, since it is normalised here; the angle is in radians. A
// quarter turn of (0, -1, 0) about (0, 0, 1) gives (1, 0, 0).
KoGeVector3d rotated(const KoGeVector3d& v, const KoGeVector3d& axis, double angle) {
    // Rodrigues' rotation about a unit axis.
    const KoGeVector3d k = axis.normal();
    return v * std::cos(angle) + k.crossProduct(v) * std::sin(angle) +
           k * (k.dotProduct(v) * (1.0 - std::cos(angle)));
}

} // namespace

void computeBlocks(ModelLibrary& models, const std::vector<ViewToCompute>& views,
                   std::vector<HRESULT>& results, std::vector<std::vector<std::uint8_t>>& blocks) {
    results.assign(views.size(), S_OK);
    blocks.assign(views.size(), {});
    // A view whose model fails to load keeps its default job, so that computed[i] still belongs to
    // views[i].
    std::vector<KoViewJob> jobs(views.size());
    // The bodies of views that show part of their model, alive until computed.
    std::vector<std::vector<KoModelBody>> chosen(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        const kobk::ViewData& data = *views[i].data;
        const KoModelFile* model = nullptr;
        results[i] = models.load(data.fullFileName, &model);
        if (FAILED(results[i]))
            continue;
        const std::vector<KoModelBody>* bodies = &model->bodies;
        // The chosen bodies keep the model's order, ids the model lacks are passed over, and an
        // empty list, unlike a null one, leaves no body.
        if (const kobk::IdList* shown = views[i].bodies) {
            for (const KoModelBody& body : model->bodies)
                if (std::find(shown->begin(), shown->end(), body.id) != shown->end())
                    chosen[i].push_back(body);
            bodies = &chosen[i];
        }
        jobs[i] = {bodies,
                   KoViewCamera{data.eye, data.target, data.upDirection, data.scale, data.center}};
    }
    std::vector<KoViewJobResult> computed = KoViewBatch::project(jobs);
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (FAILED(results[i]))
            continue;
        if (computed[i].status != KoKernel::Status::kOk) {
            results[i] =
                computed[i].status == KoKernel::Status::kInvalidView ? E_INVALIDARG : E_FAIL;
            continue;
        }
        KoHiddenLineBlock hiddenLines;
        hiddenLines.viewKey = views[i].id;
        hiddenLines.scale = views[i].data->scale;
        hiddenLines.curves = std::move(computed[i].curves);
        if (hiddenLines.toBytes(blocks[i]) != KoKernel::Status::kOk)
            results[i] = E_FAIL;
    }
}

HRESULT orient(std::int32_t orientation, const KoGePoint3d& target, kobk::ViewData& data) {
    struct Direction {
        KoGeVector3d towardsEye;
        KoGeVector3d up;
    };
    // Indexed by orientation, so the row order is fixed. Each up direction is perpendicular to its
    // eye direction; in row 6, (1, -1, 1) and (-1, 1, 2) give -1 - 1 + 2 = 0.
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
    // The cross product points left, hence the -1: for a front view it is (-1, 0, 0), and right
    // becomes (1, 0, 0).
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
    // For top and bottom the up direction must turn with the eye, or it would end up parallel to
    // the view direction. From front to zone 3, row is 1: the eye direction becomes (0, 0, 1) and
    // up (0, 1, 0).
    eye = rotated(eye, right, -row * kQuarter);
    newUp = rotated(newUp, right, -row * kQuarter);
    data.eye = parent.target + eye;
    data.target = parent.target;
    data.upDirection = newUp.normal();
    return S_OK;
}

void rotate(kobk::ViewData& data, double angle) {
    // The axis runs from target to eye, so a positive angle turns the up direction anticlockwise
    // as seen from the eye.
    data.upDirection = rotated(data.upDirection, data.eye - data.target, angle).normal();
}

HRESULT extents(const KoModelFile& model, KoGePoint3d& minimum, KoGePoint3d& maximum) {
    return KoModelExtents::of(model.bodies, minimum, maximum) ? S_OK : E_FAIL;
}

} // namespace viewgeometry

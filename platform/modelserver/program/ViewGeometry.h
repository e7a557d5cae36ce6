#pragma once
// The geometry of server views: the hidden-line block of a view computed from
// its model file and camera, the cameras of the standard orientations and of
// projected views, and the extents of a model.

#include "ModelLibrary.h"

#include "requests/kobk/ViewData.h"
#include "server/kobk/ListRecords.h"

#include <cstdint>
#include <vector>

namespace viewgeometry {

// A view to compute: its id, its record, and the ids of the bodies of its
// model that it shows (null: all of them).
struct ViewToCompute {
    std::uint64_t id = 0;
    const kobk::ViewData* data = nullptr;
    const kobk::IdList* bodies = nullptr;
};

// The blocks of the views: each one's hidden lines along its camera, keyed by
// the view id. The server serves its calls on one thread; the views' hidden
// lines are computed at once on threads of their own (KoViewBatch) once their
// models are loaded, so an update of several views takes about as long as
// its longest one. 'results' holds each view's HRESULT, 'blocks' its bytes.
void computeBlocks(ModelLibrary& models, const std::vector<ViewToCompute>& views,
                   std::vector<HRESULT>& results, std::vector<std::vector<std::uint8_t>>& blocks);

// Standard orientations: 0 front, 1 top, 2 right, 3 back, 4 bottom, 5 left,
// 6 isometric. Sets eye, target and up around the target; E_INVALIDARG for
// another orientation.
HRESULT orient(std::int32_t orientation, const KoGePoint3d& target, kobk::ViewData& data);

// A projected view placed in a zone around its parent (0 right, 1 upper
// right, 2 top, 3 upper left, 4 left, 5 lower left, 6 bottom, 7 lower right):
// the parent's camera turned a quarter towards the zone.
HRESULT projectFrom(const kobk::ViewData& parent, std::int32_t zone, kobk::ViewData& data);

// Turns the camera's up direction about its view direction.
void rotate(kobk::ViewData& data, double angle);

// The model's extents in model space; E_FAIL for a model without geometry.
HRESULT extents(const KoModelFile& model, KoGePoint3d& minimum, KoGePoint3d& maximum);

} // namespace viewgeometry

#pragma once
// The geometry of server views: the hidden-line block of a view computed from
// its model file and camera, the cameras of the standard orientations and of
// projected views, and the extents of a model.

#include "ModelLibrary.h"

#include "requests/kobk/ViewData.h"

#include <cstdint>
#include <vector>

namespace viewgeometry {

// The block of the view: its curves projected along its camera, keyed by the view id.
HRESULT computeBlock(ModelLibrary& models, std::uint64_t viewId, const kobk::ViewData& data,
                     std::vector<std::uint8_t>& block);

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

// The model's extents in model space; E_FAIL for a model without vertices.
HRESULT extents(const KoModelFile& model, KoGePoint3d& minimum, KoGePoint3d& maximum);

} // namespace viewgeometry

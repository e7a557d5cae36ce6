#pragma once
// One view-space curve of a view: its visibility, what it draws, and the body
// and model edge (or face) it came from, so a view can be traced back to the
// model.

#include "koge/KoGeCurve3d.h"

#include <cstdint>
#include <memory>

enum class KoEdgeVisibility : std::uint8_t {
    kVisible = 1,
    kHidden = 2,
};

enum class KoCurveKind : std::uint8_t {
    // A sharp edge of the model: its faces meet at an angle.
    kSharp = 1,
    // A smooth edge: its faces meet tangentially (the run-out of a fillet).
    kSmooth = 2,
    // The outline of a curved face as seen along the view.
    kSilhouette = 3,
};

struct KoProjectedCurve {
    KoEdgeVisibility visibility = KoEdgeVisibility::kVisible;
    KoCurveKind kind = KoCurveKind::kSharp;
    std::uint64_t bodyId = 0;
    // The model edge the curve runs along; 0 for a silhouette that runs across
    // its face rather than along an edge of it.
    std::int32_t edgeId = 0;
    // For a silhouette, the number of its face in the body (position + 1); 0
    // for an edge.
    std::int32_t faceNumber = 0;
    std::unique_ptr<KoGeCurve3d> curve;
};

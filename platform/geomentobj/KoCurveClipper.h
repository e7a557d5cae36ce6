#pragma once
// Clips view curves by a fence, as a detail view does: what lies inside the
// fence (or on it) stays, cut where the curve crosses the fence. Each piece
// keeps its curve's kind of curve, visibility, kind, body, edge and face.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoProjectedCurve.h"
#include "geomentobj/KoViewFence.h"

#include <string>
#include <vector>

class KoCurveClipper {
public:
    // Appends the pieces inside the fence. kInvalidView for a fence that
    // bounds no area, kUnsupported for a curve that is missing or does not lie
    // in a plane of constant z (or has no end, as an infinite line), and
    // kComputationFailed when an intersection fails; nothing is appended then.
    static KoKernel::Status clip(const std::vector<KoProjectedCurve>& curves,
                                 const KoViewFence& fence, std::vector<KoProjectedCurve>& inside,
                                 std::string* message = nullptr);
};

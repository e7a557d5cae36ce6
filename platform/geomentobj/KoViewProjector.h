#pragma once
// The exact hidden-line view of model bodies along a view's camera.
//
// View space is the view's frame (KoViewFrame.h): the target lands on the
// view centre, lengths are multiplied by the scale, depth is dropped.
//
// All bodies are seen together, so one body hides another. Every sharp edge,
// smooth edge and silhouette of a curved face gives its visible and hidden
// pieces, each a curve of its own with the id of its model edge (a silhouette
// carries its face); seams of closed faces and edges seen end-on give none.
// Curves keep their kind: a line stays a segment, an arc facing the viewer a
// circular arc (running counter-clockwise about +z), an arc seen obliquely an
// elliptical arc, an arc seen edge-on the segment it covers, and a spline one
// NURBS curve. Curves come out in body order, and within a body in a fixed
// order, so the same view gives the same curves.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"
#include "geomentobj/KoProjectedCurve.h"
#include "geomentobj/KoViewFrame.h"

#include <string>
#include <vector>

class KoViewProjector {
public:
    explicit KoViewProjector(const KoViewCamera& camera);

    bool isValid() const { return mFrame.isValid(); }

    // Appends the view's curves. kInvalidView for an invalid camera,
    // kUnsupported for a body without a solid, kComputationFailed when the
    // hidden-line computation fails (the message says why); nothing is
    // appended then.
    KoKernel::Status project(const std::vector<KoModelBody>& bodies,
                             std::vector<KoProjectedCurve>& curves,
                             std::string* message = nullptr) const;
    KoGePoint3d toView(const KoGePoint3d& point) const { return mFrame.toView(point); }
    const KoViewFrame& frame() const { return mFrame; }

private:
    KoViewFrame mFrame;
};

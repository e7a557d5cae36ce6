#pragma once
// Curves between OpenCascade and the geometry library: model curves as they
// are, view curves projected through a view's frame, and plane curves (x, y at
// one z) for clipping in view space. Lines become segments, circles circular
// arcs, ellipses elliptical arcs; every other curve becomes one NURBS curve
// (exact for splines and Bezier curves, an approximation only for offset
// curves and the like). View arcs run counter-clockwise about +z. Only the
// kernel's own sources include this header: it brings OpenCascade. Callers
// run it under koOcctGuarded.

#include "geomentobj/KoViewFrame.h"
#include "koge/KoGeCurve3d.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>

#include <memory>

class KoCurveConverter {
public:
    // The curve over [first, last] in model space; null when the range holds nothing.
    static std::unique_ptr<KoGeCurve3d> modelCurve(const Handle(Geom_Curve) & curve, double first,
                                                   double last);
    // The curve over [first, last] projected into the view; null when nothing
    // of it is left (an edge seen end-on).
    static std::unique_ptr<KoGeCurve3d> viewCurve(const Handle(Geom_Curve) & curve, double first,
                                                  double last, const KoViewFrame& frame);

    // A view curve (lying in a plane z = constant) as a plane curve with its
    // range and that z; null for a curve that does not lie in such a plane or
    // has no extent.
    static Handle(Geom2d_Curve)
        planeCurve(const KoGeCurve3d& curve, double& first, double& last, double& z);
    // A plane curve over [first, last] back at height z; a piece of a
    // polyline stays a polyline when 'polyline' is set.
    static std::unique_ptr<KoGeCurve3d> fromPlaneCurve(const Handle(Geom2d_Curve) & curve,
                                                       double first, double last, double z,
                                                       bool polyline);
};

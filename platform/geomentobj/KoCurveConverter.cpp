/*
 * Sorts curves by the type that an adaptor or the curve itself reports, and rebuilds each in the
 * other library. For whatever is neither a line, a circle nor an ellipse, model and view
 * conversion share the path through splineOf, segmented and nurbsOf; circles and ellipses seen in
 * a view go through viewConic. planeCurve and fromPlaneCurve form a round trip: the range and z
 * that the first hands out are what the second takes, so a caller can cut the plane curve by
 * parameter in between. No state is kept between calls, and a null result means that there was
 * nothing to convert or that the curve is not supported.
 */
#include "geomentobj/KoCurveConverter.h"

#include "geomentobj/KoOcctValues.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"

#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Conic.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// An absolute limit for lengths and parameters; lengths measured in the view are compared with
// this times the camera scale.
constexpr double kTolerance = 1e-9;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Positive when b lies counter-clockwise from a as seen from +z; the sign is how clockwise conics
// are detected.
double crossZ(const KoGeVector3d& a, const KoGeVector3d& b) {
    return a.x * b.y - a.y * b.x;
}

// Moves the start into [0, 2 pi), keeping the sweep.
void normaliseAngles(double& start, double& end) {
    // The sweep is taken before start changes, so end may pass 2 pi: [-pi/2, pi/2] becomes [3
    // pi/2, 5 pi/2] rather than a range that ends before it starts.
    const double sweep = end - start;
    start = std::fmod(start, kTwoPi);
    // fmod keeps the sign of its first operand, so a negative start still needs one turn added.
    if (start < 0.0)
        start += kTwoPi;
    end = start + sweep;
}

// The extent along 'axis' of u cos t + v sin t for t in [start, end].
void extentAlong(const KoGeVector3d& u, const KoGeVector3d& v, const KoGeVector3d& axis,
                 double start, double end, double& low, double& high) {
    const double a = u.dotProduct(axis), b = v.dotProduct(axis);
    const auto at = [&](double t) { return a * std::cos(t) + b * std::sin(t); };
    // The ends are taken first, because a short arc may hold no turning point at all.
    low = std::min(at(start), at(end));
    high = std::max(at(start), at(end));
    // The extremes of a cos t + b sin t lie at atan2(b, a) + k pi.
    const double peak = std::atan2(b, a);
    // Starts at the first turning point not before start and goes on by half turns. With a = 1, b
    // = 0 and the range [pi/4, 5 pi/4], the ends give 0.707 and -0.707, and the one turning point
    // inside, t = pi, lowers low to -1.
    for (double t = peak + std::ceil((start - peak) / std::numbers::pi) * std::numbers::pi;
         t <= end; t += std::numbers::pi) {
        low = std::min(low, at(t));
        high = std::max(high, at(t));
    }
}

// A copy of the spline cut to [first, last] and made non-periodic.
template <class Spline>
Handle(Spline) segmented(const Handle(Spline) & spline, double first, double last) {
    // Segment and SetNotPeriodic change a spline in place, so the work is done on a copy and the
    // caller's curve stays as it is.
    Handle(Spline) copy = Handle(Spline)::DownCast(spline->Copy());
    if (copy->IsPeriodic()) {
        // A span of a whole period is not cut, only opened by SetNotPeriodic. A shorter one is cut
        // first, while the spline is still periodic and the range may run across its seam.
        if (last - first < copy->Period() - kTolerance)
            copy->Segment(first, last);
        copy->SetNotPeriodic();
        return copy;
    }
    // Clamping absorbs a range that overshoots the spline's ends; a range that then matches the
    // whole spline within the tolerance leaves the copy uncut.
    first = std::max(first, copy->FirstParameter());
    last = std::min(last, copy->LastParameter());
    if (first > copy->FirstParameter() + kTolerance || last < copy->LastParameter() - kTolerance)
        copy->Segment(first, last);
    return copy;
}

// The curve over [first, last] as one non-periodic spline.
Handle(Geom_BSplineCurve) splineOf(const Handle(Geom_Curve) & curve, double first, double last) {
    Handle(Geom_Curve) basis = curve;
    // A trimmed curve shares the parameter of its basis, so the wrappers can be peeled off without
    // touching first and last. Otherwise a trimmed spline would not be recognised below and would
    // be approximated.
    while (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = trimmed->BasisCurve();
    if (const auto spline = Handle(Geom_BSplineCurve)::DownCast(basis))
        return segmented(spline, first, last);
    // The Bezier curve is converted whole, which keeps its parameter, and only then cut like any
    // other spline.
    if (const auto bezier = Handle(Geom_BezierCurve)::DownCast(basis))
        return segmented(GeomConvert::CurveToBSplineCurve(bezier), first, last);
    const Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(basis, first, last);
    // Parabolas and hyperbolas get here, since the callers handle circles and ellipses themselves;
    // a trimmed conic converts exactly.
    if (!Handle(Geom_Conic)::DownCast(basis).IsNull())
        return GeomConvert::CurveToBSplineCurve(piece);
    // After the piece come the tolerance, the wanted continuity and the limits of 64 segments and
    // degree 9. Without a result the handle is null, which nurbsOf passes on as a null curve.
    GeomConvert_ApproxCurve approximation(piece, 1e-7, GeomAbs_C2, 64, 9);
    return approximation.HasResult() ? approximation.Curve() : Handle(Geom_BSplineCurve)();
}

// Puts each pole through map and takes over knots and weights unchanged, which is correct only for
// an affine map such as the identity or a parallel projection. The spline must be non-periodic, as
// splineOf delivers it, for the flat knot count to fit.
template <class MapPoint>
std::unique_ptr<KoGeCurve3d> nurbsOf(const Handle(Geom_BSplineCurve) & spline, MapPoint map) {
    if (spline.IsNull())
        return nullptr;
    const int poles = spline->NbPoles();
    // A non-periodic spline has poles + degree + 1 flat knots, so a cubic with 4 poles has 8.
    TColStd_Array1OfReal flat(1, poles + spline->Degree() + 1);
    spline->KnotSequence(flat);
    std::vector<double> knots(flat.begin(), flat.end());
    std::vector<KoGePoint3d> points;
    std::vector<double> weights;
    for (int i = 1; i <= poles; ++i) {
        points.push_back(map(koPoint(spline->Pole(i))));
        // The weights stay empty for a non-rational spline.
        if (spline->IsRational())
            weights.push_back(spline->Weight(i));
    }
    return std::make_unique<KoGeNurbCurve3d>(spline->Degree(), std::move(knots), std::move(points),
                                             std::move(weights));
}

// The conic centre + u cos t + v sin t (t in [start, end]) seen in the view.
std::unique_ptr<KoGeCurve3d> viewConic(const KoGePoint3d& centre3d, const KoGeVector3d& u3d,
                                       const KoGeVector3d& v3d, double start, double end,
                                       bool circle, const KoViewFrame& frame) {
    const double scale = frame.camera().scale;
    const KoGePoint3d center = frame.toView(centre3d);
    KoGeVector3d u = frame.toViewVector(u3d);
    KoGeVector3d v = frame.toViewVector(v3d);
    // The cosine between the conic's normal and the direction to the viewer: 0 is edge-on, 1 or -1
    // face-on. It comes from the model vectors because the projected ones become parallel when the
    // conic is edge-on.
    const double facing = u3d.crossProduct(v3d).normal().dotProduct(frame.towardsViewer());

    if (std::fabs(facing) <= kTolerance) {
        // Seen edge-on: the segment the conic covers.
        const KoGeVector3d axis = (u.length() >= v.length() ? u : v).normal();
        // u and v are parallel here and one may have shrunk to nothing, so the longer gives the
        // direction. An arc that covers a stretch twice still yields one segment.
        double low = 0.0, high = 0.0;
        extentAlong(u, v, axis, start, end, low, high);
        if (high - low <= kTolerance * scale)
            return nullptr;
        return std::make_unique<KoGeLineSeg3d>(center + axis * low, center + axis * high);
    }
    // A circle stays one only when seen face-on; tilted by 60 degrees, a radius of 2 gives
    // half-axes 2 and 1.
    circle = circle && std::fabs(facing) >= 1.0 - kTolerance;
    if (!circle) {
        // Turn the parameter so that u and v become the ellipse's axes.
        const double turn =
            0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
        // With u = (1, 0) and v = (0, 2), turn is 0.5 * atan2(0, -3) = pi/2, which gives u = (0,
        // 2) and v = (-1, 0). Taking turn off the range keeps the points: t = 0 becomes -pi/2,
        // which is (1, 0) again.
        const KoGeVector3d u2 = u * std::cos(turn) + v * std::sin(turn);
        const KoGeVector3d v2 = v * std::cos(turn) - u * std::sin(turn);
        u = u2;
        v = v2;
        start -= turn;
        end -= turn;
        // The major axis has to be u. Replacing (u, v) by (v, -u) is a quarter turn of the
        // parameter, hence pi/2 off both ends, and the negation keeps the sense of rotation.
        if (v.length() > u.length()) {
            const KoGeVector3d major = v;
            v = -u;
            u = major;
            start -= 0.5 * std::numbers::pi;
            end -= 0.5 * std::numbers::pi;
        }
        // Ellipses can look circular too: half-axes 2 and 1, tilted by 60 degrees about the minor
        // axis, project to 1 and 1.
        circle = u.length() - v.length() <= kTolerance * u.length();
    }
    // Seen from behind, the conic runs clockwise: mirror the parameter so
    // that it runs counter-clockwise about +z.
    if (crossZ(u, v) < 0.0) {
        // Negating v and the parameter together leaves the points in place, but the ends change
        // order: [0, pi/2] becomes [-pi/2, 0], which normaliseAngles turns into [3 pi/2, 2 pi].
        v = -v;
        const double mirroredStart = -end;
        end = -start;
        start = mirroredStart;
    }
    normaliseAngles(start, end);
    if (circle)
        return std::make_unique<KoGeCircArc3d>(center, KoGeVector3d::kZAxis, u.normal(), u.length(),
                                               start, end);
    return std::make_unique<KoGeEllipArc3d>(center, u.normal(), v.normal(), u.length(), v.length(),
                                            start, end);
}

// Knots with their multiplicities from a flat knot sequence.
struct Knots {
    // Expects the flat knots in ascending order. The sequence 0, 0, 0, 0.5, 1, 1, 1 gives the
    // values 0, 0.5, 1 with the counts 3, 1, 3, the form the plane spline's constructor takes.
    explicit Knots(const std::vector<double>& flat) {
        for (const double k : flat) {
            // Each knot is compared with the first of its group, so close knots cannot chain into
            // an ever wider group.
            if (!values.empty() && std::fabs(k - values.back()) <= kTolerance) {
                ++counts.back();
            } else {
                values.push_back(k);
                counts.push_back(1);
            }
        }
    }
    TColStd_Array1OfReal knots() const {
        TColStd_Array1OfReal array(1, static_cast<int>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            array.SetValue(static_cast<int>(i + 1), values[i]);
        return array;
    }
    TColStd_Array1OfInteger multiplicities() const {
        TColStd_Array1OfInteger array(1, static_cast<int>(counts.size()));
        for (std::size_t i = 0; i < counts.size(); ++i)
            array.SetValue(static_cast<int>(i + 1), counts[i]);
        return array;
    }
    std::vector<double> values;
    std::vector<int> counts;
};

// The tolerance is 1e-7 up to |z| = 1 and grows with |z| beyond that, so at z = 100 a point may be
// off by 1e-5.
bool flat(const std::vector<KoGePoint3d>& points, double z) {
    return std::all_of(points.begin(), points.end(), [&](const KoGePoint3d& p) {
        return std::fabs(p.z - z) <= 1e-7 * std::max(1.0, std::fabs(z));
    });
}

gp_Pnt2d point2d(const KoGePoint3d& p) {
    return {p.x, p.y};
}

} // namespace

std::unique_ptr<KoGeCurve3d> KoCurveConverter::modelCurve(const Handle(Geom_Curve) & curve,
                                                          double first, double last) {
    // The negated comparison also refuses a range with NaN in it, besides an empty or reversed
    // one.
    if (curve.IsNull() || !(last - first > kTolerance))
        return nullptr;
    const GeomAdaptor_Curve adaptor(curve, first, last);
    switch (adaptor.GetType()) {
    case GeomAbs_Line:
        return std::make_unique<KoGeLineSeg3d>(koPoint(adaptor.Value(first)),
                                               koPoint(adaptor.Value(last)));
    case GeomAbs_Circle: {
        const gp_Circ c = adaptor.Circle();
        normaliseAngles(first, last);
        return std::make_unique<KoGeCircArc3d>(
            koPoint(c.Location()), koVector(c.Axis().Direction().XYZ()),
            koVector(c.XAxis().Direction().XYZ()), c.Radius(), first, last);
    }
    case GeomAbs_Ellipse: {
        const gp_Elips e = adaptor.Ellipse();
        normaliseAngles(first, last);
        return std::make_unique<KoGeEllipArc3d>(
            koPoint(e.Location()), koVector(e.XAxis().Direction().XYZ()),
            koVector(e.YAxis().Direction().XYZ()), e.MajorRadius(), e.MinorRadius(), first, last);
    }
    default:
        return nurbsOf(splineOf(curve, first, last), [](const KoGePoint3d& p) { return p; });
    }
}

std::unique_ptr<KoGeCurve3d> KoCurveConverter::viewCurve(const Handle(Geom_Curve) & curve,
                                                         double first, double last,
                                                         const KoViewFrame& frame) {
    if (curve.IsNull() || !(last - first > kTolerance))
        return nullptr;
    const double scale = frame.camera().scale;
    const GeomAdaptor_Curve adaptor(curve, first, last);
    switch (adaptor.GetType()) {
    case GeomAbs_Line: {
        const KoGePoint3d start = frame.toView(koPoint(adaptor.Value(first)));
        const KoGePoint3d end = frame.toView(koPoint(adaptor.Value(last)));
        if (start.distanceTo(end) <= kTolerance * scale)
            return nullptr;
        return std::make_unique<KoGeLineSeg3d>(start, end);
    }
    case GeomAbs_Circle: {
        const gp_Circ c = adaptor.Circle();
        // The half-axes go in as vectors of full length, because projection can skew them and
        // viewConic rebuilds the axes from both. The angles stay raw, as viewConic shifts and
        // normalises them itself.
        return viewConic(koPoint(c.Location()), koVector(c.XAxis().Direction().XYZ() * c.Radius()),
                         koVector(c.YAxis().Direction().XYZ() * c.Radius()), first, last, true,
                         frame);
    }
    case GeomAbs_Ellipse: {
        const gp_Elips e = adaptor.Ellipse();
        return viewConic(
            koPoint(e.Location()), koVector(e.XAxis().Direction().XYZ() * e.MajorRadius()),
            koVector(e.YAxis().Direction().XYZ() * e.MinorRadius()), first, last, false, frame);
    }
    default: {
        // A parallel projection is affine, so the projected poles (with the
        // same weights and knots) are the projected spline.
        std::unique_ptr<KoGeCurve3d> spline = nurbsOf(
            splineOf(curve, first, last), [&](const KoGePoint3d& p) { return frame.toView(p); });
        if (!spline)
            return nullptr;
        // nurbsOf creates nothing but a KoGeNurbCurve3d, so the cast holds. If all poles fall on
        // one point, so does the curve, as with a straight spline seen end-on.
        const auto& points = static_cast<const KoGeNurbCurve3d&>(*spline).controlPoints();
        const bool extent = std::any_of(points.begin(), points.end(), [&](const KoGePoint3d& p) {
            return p.distanceTo(points.front()) > kTolerance * scale;
        });
        return extent ? std::move(spline) : nullptr;
    }
    }
}

// On a null result z may already have been overwritten, while first and last are still as the
// caller left them.
Handle(Geom2d_Curve) KoCurveConverter::planeCurve(const KoGeCurve3d& curve, double& first,
                                                  double& last, double& z) {
    switch (curve.type()) {
    case KoGe::kLineSeg3d: {
        const auto& s = static_cast<const KoGeLineSeg3d&>(curve);
        z = s.startPoint().z;
        const gp_Vec2d along(point2d(s.startPoint()), point2d(s.endPoint()));
        // gp_Dir2d cannot be built from a zero vector, so a segment without length in the plane
        // has to be refused first.
        if (!flat({s.endPoint()}, z) || along.Magnitude() <= kTolerance)
            return nullptr;
        // The line's direction has unit length, so its parameter is the distance from the start:
        // (0, 0) to (3, 4) gets the range [0, 5].
        first = 0.0;
        last = along.Magnitude();
        return new Geom2d_Line(point2d(s.startPoint()), gp_Dir2d(along));
    }
    case KoGe::kCircArc3d: {
        const auto& a = static_cast<const KoGeCircArc3d&>(curve);
        const KoGeVector3d n = a.normal().normal();
        // For a normal along -z, side points clockwise from refVec. The axes are then left-handed,
        // and the arc keeps its own angles and direction; fromPlaneCurve mirrors such axes on the
        // way back.
        const KoGeVector3d side = n.crossProduct(a.refVec()).normal();
        z = a.center().z;
        if (std::fabs(std::fabs(n.z) - 1.0) > 1e-9 || a.radius() <= kTolerance)
            return nullptr;
        first = a.startAngle();
        last = a.endAngle();
        const gp_Ax22d axes(point2d(a.center()), gp_Dir2d(a.refVec().x, a.refVec().y),
                            gp_Dir2d(side.x, side.y));
        return new Geom2d_Circle(axes, a.radius());
    }
    case KoGe::kEllipArc3d: {
        const auto& e = static_cast<const KoGeEllipArc3d&>(curve);
        z = e.center().z;
        // Both axes must lie flat, and the radii must be in order, since Geom2d_Ellipse does not
        // accept a major radius below the minor one.
        if (std::fabs(e.majorAxis().z) > 1e-9 || std::fabs(e.minorAxis().z) > 1e-9 ||
            e.minorRadius() <= kTolerance || e.majorRadius() < e.minorRadius())
            return nullptr;
        first = e.startAngle();
        last = e.endAngle();
        const gp_Ax22d axes(point2d(e.center()), gp_Dir2d(e.majorAxis().x, e.majorAxis().y),
                            gp_Dir2d(e.minorAxis().x, e.minorAxis().y));
        return new Geom2d_Ellipse(axes, e.majorRadius(), e.minorRadius());
    }
    case KoGe::kNurbCurve3d: {
        const auto& n = static_cast<const KoGeNurbCurve3d&>(curve);
        // The spline below is built from plain flat knots as a non-periodic one, so a periodic
        // curve is turned away.
        if (!n.isValid() || n.isPeriodic())
            return nullptr;
        z = n.controlPoints().front().z;
        if (!flat(n.controlPoints(), z))
            return nullptr;
        TColgp_Array1OfPnt2d poles(1, static_cast<int>(n.controlPoints().size()));
        for (std::size_t i = 0; i < n.controlPoints().size(); ++i)
            poles.SetValue(static_cast<int>(i + 1), point2d(n.controlPoints()[i]));
        const Knots compressed(n.knots());
        const TColStd_Array1OfReal knots = compressed.knots();
        const TColStd_Array1OfInteger multiplicities = compressed.multiplicities();
        Handle(Geom2d_BSplineCurve) spline;
        if (n.isRational()) {
            TColStd_Array1OfReal weights(1, static_cast<int>(n.weights().size()));
            for (std::size_t i = 0; i < n.weights().size(); ++i)
                weights.SetValue(static_cast<int>(i + 1), n.weights()[i]);
            spline = new Geom2d_BSplineCurve(poles, weights, knots, multiplicities, n.degree());
        } else {
            spline = new Geom2d_BSplineCurve(poles, knots, multiplicities, n.degree());
        }
        // The range is read from the finished spline, which makes it agree with the merged knots.
        first = spline->FirstParameter();
        last = spline->LastParameter();
        return spline;
    }
    case KoGe::kPolyline3d: {
        const auto& p = static_cast<const KoGePolyline3d&>(curve);
        if (p.points().size() < 2)
            return nullptr;
        z = p.points().front().z;
        if (!flat(p.points(), z))
            return nullptr;
        // The polyline becomes a spline of degree 1 whose parameter counts vertices: 1.5 is
        // halfway between the second and the third. Four points get the knots 0, 1, 2, 3 with
        // multiplicities 2, 1, 1, 2; the doubled end knots make the spline start and end on its
        // outer points.
        const int count = p.numFitPoints();
        TColgp_Array1OfPnt2d poles(1, count);
        TColStd_Array1OfReal knots(1, count);
        TColStd_Array1OfInteger multiplicities(1, count);
        for (int i = 0; i < count; ++i) {
            poles.SetValue(i + 1, point2d(p.points()[static_cast<std::size_t>(i)]));
            knots.SetValue(i + 1, i);
            multiplicities.SetValue(i + 1, i == 0 || i == count - 1 ? 2 : 1);
        }
        first = 0.0;
        last = count - 1;
        return new Geom2d_BSplineCurve(poles, knots, multiplicities, 1);
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<KoGeCurve3d> KoCurveConverter::fromPlaneCurve(const Handle(Geom2d_Curve) & curve,
                                                              double first, double last, double z,
                                                              bool polyline) {
    if (curve.IsNull() || !(last - first > kTolerance))
        return nullptr;
    const auto at = [z](const gp_Pnt2d& p) { return KoGePoint3d(p.X(), p.Y(), z); };
    const auto along = [](const gp_Dir2d& d) { return KoGeVector3d(d.X(), d.Y(), 0.0); };
    const Geom2dAdaptor_Curve adaptor(curve, first, last);
    switch (adaptor.GetType()) {
    case GeomAbs_Line:
        return std::make_unique<KoGeLineSeg3d>(at(adaptor.Value(first)), at(adaptor.Value(last)));
    case GeomAbs_Circle:
    case GeomAbs_Ellipse: {
        gp_Ax22d axes;
        double major = 0.0, minor = 0.0;
        if (adaptor.GetType() == GeomAbs_Circle) {
            const gp_Circ2d c = adaptor.Circle();
            axes = c.Axis();
            major = minor = c.Radius();
        } else {
            const gp_Elips2d e = adaptor.Ellipse();
            axes = e.Axis();
            major = e.MajorRadius();
            minor = e.MinorRadius();
        }
        // The Y direction shows the sense of rotation, which a piece of a clockwise arc still
        // carries from planeCurve.
        KoGeVector3d y = along(axes.YDirection());
        if (crossZ(along(axes.XDirection()), y) < 0.0) {
            // Clockwise axes: mirror the parameter to run counter-clockwise.
            y = -y;
            const double mirroredFirst = -last;
            last = -first;
            first = mirroredFirst;
        }
        normaliseAngles(first, last);
        // The circular arc needs no y: the normal +z and the X direction already fix its
        // counter-clockwise sense.
        if (adaptor.GetType() == GeomAbs_Circle)
            return std::make_unique<KoGeCircArc3d>(at(axes.Location()), KoGeVector3d::kZAxis,
                                                   along(axes.XDirection()), major, first, last);
        return std::make_unique<KoGeEllipArc3d>(at(axes.Location()), along(axes.XDirection()), y,
                                                major, minor, first, last);
    }
    case GeomAbs_BSplineCurve: {
        const Handle(Geom2d_BSplineCurve) spline = segmented(adaptor.BSpline(), first, last);
        std::vector<KoGePoint3d> points;
        for (int i = 1; i <= spline->NbPoles(); ++i)
            points.push_back(at(spline->Pole(i)));
        // Only the vertices matter to a polyline, so knots are dropped. Cutting at parameter 1.5
        // has already made the cut point a pole of its own.
        if (polyline && spline->Degree() == 1)
            return std::make_unique<KoGePolyline3d>(std::move(points));
        TColStd_Array1OfReal flatKnots(1, spline->NbPoles() + spline->Degree() + 1);
        spline->KnotSequence(flatKnots);
        std::vector<double> weights;
        if (spline->IsRational())
            for (int i = 1; i <= spline->NbPoles(); ++i)
                weights.push_back(spline->Weight(i));
        return std::make_unique<KoGeNurbCurve3d>(
            spline->Degree(), std::vector<double>(flatKnots.begin(), flatKnots.end()),
            std::move(points), std::move(weights));
    }
    default:
        return nullptr;
    }
}

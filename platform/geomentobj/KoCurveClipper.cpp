/*
 * Keeps the parts of projected curves that lie inside a circular or rectangular fence. Each curve
 * becomes a 2D curve with a height, is split where it meets the fence, and each interval is kept
 * or dropped by testing its middle point. Neighbouring kept intervals are joined again before they
 * are turned back into curves. The pieces gather in a local list and are appended to the caller's
 * list only when no curve failed.
 */
#include "geomentobj/KoCurveClipper.h"

#include "geomentobj/KoCurveConverter.h"
#include "geomentobj/KoKernelAnswer.h"
#include "geomentobj/KoOcctGuard.h"

#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dInt_GInter.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <gp_Ax2d.hxx>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using KoKernel::Status;

// Serves both as the distance for finding intersections and, scaled, as the shortest parameter
// step that counts as a piece.
constexpr double kIntersectionTolerance = 1e-9;

std::vector<Handle(Geom2d_Curve)> boundaryOf(const KoViewFence& fence) {
    if (fence.shape == KoViewFence::Shape::kCircle)
        return {new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(fence.center.x, fence.center.y), gp::DX2d()),
                                  fence.radius)};
    const gp_Pnt2d corners[] = {{fence.minimum.x, fence.minimum.y},
                                {fence.maximum.x, fence.minimum.y},
                                {fence.maximum.x, fence.maximum.y},
                                {fence.minimum.x, fence.maximum.y}};
    std::vector<Handle(Geom2d_Curve)> sides;
    // The modulo closes the rectangle: the fourth side runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        sides.push_back(GCE2d_MakeSegment(corners[i], corners[(i + 1) % 4]).Value());
    return sides;
}

// The parameters where the curve meets the fence, with both ends of its range.
std::vector<double> crossings(const Handle(Geom2d_Curve) & curve, double first, double last,
                              const std::vector<Handle(Geom2d_Curve)>& boundary) {
    // With both ends in the list, a curve that misses the fence still yields one interval and is
    // kept or dropped whole.
    std::vector<double> at{first, last};
    const Handle(Geom2d_TrimmedCurve) piece = new Geom2d_TrimmedCurve(curve, first, last);
    // For an arc from 4.712 to 7.854 an answer of 0.785 is raised by one period to 7.069 and kept.
    // Parameters still outside the range are dropped.
    const auto keep = [&](double u) {
        // A periodic curve answers parameters within one period of its start.
        if (curve->IsPeriodic())
            while (u < first - kIntersectionTolerance)
                u += curve->Period();
        if (u >= first && u <= last)
            at.push_back(u);
    };
    for (const Handle(Geom2d_Curve) & side : boundary) {
        Geom2dAPI_InterCurveCurve meeting(piece, side, kIntersectionTolerance);
        const Geom2dInt_GInter& found = meeting.Intersector();
        for (int i = 1; i <= found.NbPoints(); ++i)
            keep(found.Point(i).ParamOnFirst());
        // Where the curve runs along a side, the ends of the overlap become crossings, so the
        // shared stretch is judged as an interval of its own.
        for (int i = 1; i <= found.NbSegments(); ++i) {
            const IntRes2d_IntersectionSegment& overlap = found.Segment(i);
            if (overlap.HasFirstPoint())
                keep(overlap.FirstPoint().ParamOnFirst());
            if (overlap.HasLastPoint())
                keep(overlap.LastPoint().ParamOnFirst());
        }
    }
    // The caller pairs neighbours, so the order matters. Repeated values, such as a hit on a
    // corner found by two sides, may stay in.
    std::sort(at.begin(), at.end());
    return at;
}

Status clipOne(const KoProjectedCurve& c, const KoViewFence& fence,
               const std::vector<Handle(Geom2d_Curve)>& boundary,
               std::vector<KoProjectedCurve>& out, std::string& message) {
    double first = 0.0, last = 0.0, z = 0.0;
    const Handle(Geom2d_Curve) curve =
        c.curve ? KoCurveConverter::planeCurve(*c.curve, first, last, z) : Handle(Geom2d_Curve)();
    // Null either because there is no curve or because it has no plane form. One such curve fails
    // the whole call rather than going missing from the drawing.
    if (curve.IsNull()) {
        message = "a curve of edge " + std::to_string(c.edgeId) + " cannot be clipped";
        return Status::kUnsupported;
    }
    const std::vector<double> at = crossings(curve, first, last, boundary);
    struct Piece {
        double start, end;
    };
    std::vector<Piece> kept;
    // A line from 0 to 10 that meets the fence at 2 and 6 gives the intervals 0-2, 2-6 and 6-10;
    // the middles 1, 4 and 8 are tested and only 2-6 stays.
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const double a = at[i], b = at[i + 1];
        // Skips the empty intervals of repeated crossings. The limit grows with the parameter: at
        // 1000 it is 1e-6.
        if (b - a <= kIntersectionTolerance * std::max(1.0, std::fabs(b)))
            continue;
        // The curve does not meet the fence between two neighbouring crossings, so one point
        // speaks for the whole interval.
        const gp_Pnt2d middle = curve->Value(0.5 * (a + b));
        if (!fence.contains(middle.X(), middle.Y()))
            continue;
        // Where the curve only touches the fence, both sides of the touch are kept; 0-3 and 3-5
        // become 0-5 again instead of two pieces.
        if (!kept.empty() && kept.back().end == a)
            kept.back().end = b;
        else
            kept.push_back({a, b});
    }
    // A closed curve crossed by the fence: its last piece goes on into its first.
    const gp_Pnt2d start = curve->Value(first), end = curve->Value(last);
    if (kept.size() > 1 && kept.front().start == first && kept.back().end == last &&
        start.Distance(end) <= kIntersectionTolerance * std::max(1.0, last - first) &&
        curve->IsPeriodic()) {
        // A full circle kept on 0-1 and 2-6.283 becomes the single piece 2-7.283. Running past the
        // end of the range is fine only because the curve is periodic.
        kept.back().end += kept.front().end - kept.front().start;
        kept.erase(kept.begin());
    }
    // A 2D curve has no polyline type of its own, so the source curve's type is passed along for
    // the way back.
    const bool polyline = c.curve->type() == KoGe::kPolyline3d;
    // One curve may give several pieces; they share its visibility, kind and ids, so an edge id is
    // not unique in the output.
    for (const Piece& piece : kept) {
        if (auto made =
                KoCurveConverter::fromPlaneCurve(curve, piece.start, piece.end, z, polyline))
            out.push_back(
                {c.visibility, c.kind, c.bodyId, c.edgeId, c.faceNumber, std::move(made)});
    }
    return Status::kOk;
}

} // namespace

Status KoCurveClipper::clip(const std::vector<KoProjectedCurve>& curves, const KoViewFence& fence,
                            std::vector<KoProjectedCurve>& inside, std::string* message) {
    KoKernelAnswer answer(message);
    // Tested before the boundary is built, which takes the fence's radius and corners as they are.
    if (!fence.isValid())
        return answer(Status::kInvalidView, "the fence bounds no area");
    std::vector<KoProjectedCurve> kept;
    const Status status = koOcctGuarded(Status::kComputationFailed, answer.why(), [&] {
        // Built once for all the curves, and inside the guard because OpenCascade may throw while
        // making it.
        const std::vector<Handle(Geom2d_Curve)> boundary = boundaryOf(fence);
        for (const KoProjectedCurve& c : curves)
            if (const Status s = clipOne(c, fence, boundary, kept, answer.why()); s != Status::kOk)
                return s;
        return Status::kOk;
    });
    // Adds to what the caller's list already holds, so clipping several sets into one list works;
    // on failure the list is untouched.
    if (status == Status::kOk)
        std::move(kept.begin(), kept.end(), std::back_inserter(inside));
    return answer(status);
}

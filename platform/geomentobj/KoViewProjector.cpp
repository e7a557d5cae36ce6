#include "geomentobj/KoViewProjector.h"

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLineSeg3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTolerance = 1e-9;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double crossZ(const KoGeVector3d& a, const KoGeVector3d& b) {
    return a.x * b.y - a.y * b.x;
}

// The extent along 'axis' of centre + u cos t + v sin t for t in [start, end].
void extentAlong(const KoGeVector3d& u, const KoGeVector3d& v, const KoGeVector3d& axis,
                 double start, double end, double& low, double& high) {
    const double a = u.dotProduct(axis), b = v.dotProduct(axis);
    const auto at = [&](double t) { return a * std::cos(t) + b * std::sin(t); };
    low = std::min(at(start), at(end));
    high = std::max(at(start), at(end));
    // The extremes of a cos t + b sin t lie at atan2(b, a) + k pi.
    const double peak = std::atan2(b, a);
    for (double t = peak + std::ceil((start - peak) / std::numbers::pi) * std::numbers::pi;
         t <= end; t += std::numbers::pi) {
        low = std::min(low, at(t));
        high = std::max(high, at(t));
    }
}

} // namespace

KoViewProjector::KoViewProjector(const KoViewCamera& camera) : mCamera(camera) {
    const KoGeVector3d towards = camera.eye - camera.target;
    if (!std::isfinite(camera.scale) || camera.scale <= 0.0 || towards.length() <= kTolerance)
        return;
    mTowardsViewer = towards * (1.0 / towards.length());
    const KoGeVector3d up = camera.up - mTowardsViewer * camera.up.dotProduct(mTowardsViewer);
    if (up.length() <= kTolerance * std::max(1.0, camera.up.length()))
        return;
    mUp = up * (1.0 / up.length());
    mRight = mUp.crossProduct(mTowardsViewer);
    mValid = true;
}

KoGeVector3d KoViewProjector::toViewVector(const KoGeVector3d& v) const {
    return {mCamera.scale * mRight.dotProduct(v), mCamera.scale * mUp.dotProduct(v), 0.0};
}

KoGePoint3d KoViewProjector::toView(const KoGePoint3d& point) const {
    const KoGeVector3d offset = toViewVector(point - mCamera.target);
    return {mCamera.center.x + offset.x, mCamera.center.y + offset.y, mCamera.center.z};
}

KoKernel::Status KoViewProjector::project(const std::vector<KoModelBody>& bodies,
                                          std::vector<KoProjectedCurve>& curves) const {
    if (!mValid)
        return KoKernel::Status::kInvalidView;
    std::vector<KoProjectedCurve> result;
    for (const KoModelBody& body : bodies) {
        for (const KoModelEdge& edge : body.edges) {
            const std::unique_ptr<KoGeCurve3d> modelCurve = body.edgeCurve(edge);
            if (!modelCurve)
                continue;
            std::unique_ptr<KoGeCurve3d> viewCurve = projectCurve(*modelCurve);
            if (viewCurve)
                result.push_back({visibility(body, edge), body.id, edge.id, std::move(viewCurve)});
        }
    }
    std::move(result.begin(), result.end(), std::back_inserter(curves));
    return KoKernel::Status::kOk;
}

KoEdgeVisibility KoViewProjector::visibility(const KoModelBody& body,
                                             const KoModelEdge& edge) const {
    const std::vector<std::size_t> faces = body.facesOfEdge(edge.id);
    if (faces.empty())
        return KoEdgeVisibility::kVisible;
    const bool facing = std::any_of(faces.begin(), faces.end(), [&](std::size_t i) {
        return body.faces[i].normal.normal().dotProduct(mTowardsViewer) > kTolerance;
    });
    return facing ? KoEdgeVisibility::kVisible : KoEdgeVisibility::kHidden;
}

std::unique_ptr<KoGeCurve3d> KoViewProjector::projectCurve(const KoGeCurve3d& curve) const {
    if (curve.type() == KoGe::kCircArc3d)
        return projectArc(static_cast<const KoGeCircArc3d&>(curve));
    const auto& segment = static_cast<const KoGeLineSeg3d&>(curve);
    const KoGePoint3d start = toView(segment.startPoint());
    const KoGePoint3d end = toView(segment.endPoint());
    if (start.distanceTo(end) <= kTolerance * mCamera.scale)
        return nullptr;
    return std::make_unique<KoGeLineSeg3d>(start, end);
}

std::unique_ptr<KoGeCurve3d> KoViewProjector::projectArc(const KoGeCircArc3d& arc) const {
    const KoGeVector3d normal = arc.normal().normal();
    const KoGeVector3d reference = arc.refVec().normal();
    const KoGePoint3d center = toView(arc.center());
    // The arc is centre + u cos t + v sin t in view space.
    KoGeVector3d u = toViewVector(reference * arc.radius());
    KoGeVector3d v = toViewVector(normal.crossProduct(reference) * arc.radius());
    double start = arc.startAngle(), end = arc.endAngle();
    const double facing = normal.dotProduct(mTowardsViewer);

    if (std::fabs(facing) <= kTolerance) {
        const KoGeVector3d axis = (u.length() >= v.length() ? u : v).normal();
        double low = 0.0, high = 0.0;
        extentAlong(u, v, axis, start, end, low, high);
        if (high - low <= kTolerance * mCamera.scale)
            return nullptr;
        return std::make_unique<KoGeLineSeg3d>(center + axis * low, center + axis * high);
    }

    const bool circle = std::fabs(facing) >= 1.0 - kTolerance;
    if (!circle) {
        // Turn the parameter so that u and v become the ellipse's axes.
        const double turn =
            0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
        const KoGeVector3d u2 = u * std::cos(turn) + v * std::sin(turn);
        const KoGeVector3d v2 = v * std::cos(turn) - u * std::sin(turn);
        u = u2;
        v = v2;
        start -= turn;
        end -= turn;
        if (v.length() > u.length()) {
            const KoGeVector3d major = v;
            v = -u;
            u = major;
            start -= 0.5 * std::numbers::pi;
            end -= 0.5 * std::numbers::pi;
        }
    }
    // Seen from behind, the arc runs clockwise: mirror the parameter so that
    // it runs counter-clockwise about +z.
    if (crossZ(u, v) < 0.0) {
        v = -v;
        const double mirroredStart = -end;
        end = -start;
        start = mirroredStart;
    }
    const double sweep = end - start;
    start = std::fmod(start, kTwoPi);
    if (start < 0.0)
        start += kTwoPi;
    end = start + sweep;

    if (circle)
        return std::make_unique<KoGeCircArc3d>(center, KoGeVector3d::kZAxis, u.normal(), u.length(),
                                               start, end);
    return std::make_unique<KoGeEllipArc3d>(center, u.normal(), v.normal(), u.length(), v.length(),
                                            start, end);
}

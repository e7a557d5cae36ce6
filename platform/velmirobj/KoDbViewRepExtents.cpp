/*
 * Grows an axis-aligned box point by point. The curve overload reduces a curve to points according
 * to its type and hands them to the point overload, so the finiteness check and the first-point
 * case sit in one place. A curve type the switch does not name leaves the box unchanged.
 */
#include "velmirobj/KoDbViewRepExtents.h"

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLine3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"

#include <algorithm>
#include <cmath>

namespace {
// On a full circle a step is about 1.4 degrees, so the box falls short of the true edge by at most
// about 0.000075 of the radius.
constexpr int kArcSamples = 256;

// Points of an arc given by its centre, the directions of parameter 0 and a
// quarter turn (each times its radius) and its parameter range.
void addArc(KoDbViewRepExtents& extents, const KoGePoint3d& centre, const KoGeVector3d& u,
            const KoGeVector3d& v, double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    // The bound is inclusive, giving 257 points, so that both ends of the arc are in the box.
    for (int i = 0; i <= kArcSamples; ++i) {
        const double t = start + (end - start) * i / kArcSamples;
        extents.add(centre + u * std::cos(t) + v * std::sin(t));
    }
}
} // namespace

void KoDbViewRepExtents::add(const KoGePoint3d& p) {
    // A NaN taken as the first point would stay for good, since comparisons with it are false.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    if (mEmpty) {
        mLower = mUpper = p;
        mEmpty = false;
        return;
    }
    mLower = {std::min(mLower.x, p.x), std::min(mLower.y, p.y), std::min(mLower.z, p.z)};
    mUpper = {std::max(mUpper.x, p.x), std::max(mUpper.y, p.y), std::max(mUpper.z, p.z)};
}

void KoDbViewRepExtents::add(const KoGeCurve3d& curve) {
    switch (curve.type()) {
    case KoGe::kLineSeg3d: {
        const auto& segment = static_cast<const KoGeLineSeg3d&>(curve);
        add(segment.startPoint());
        add(segment.endPoint());
        return;
    }
    case KoGe::kPolyline3d:
        for (const KoGePoint3d& point : static_cast<const KoGePolyline3d&>(curve).points())
            add(point);
        return;
    case KoGe::kNurbCurve3d:
        for (const KoGePoint3d& point : static_cast<const KoGeNurbCurve3d&>(curve).controlPoints())
            add(point);
        return;
    case KoGe::kCircArc3d: {
        const auto& arc = static_cast<const KoGeCircArc3d&>(curve);
        // The cross product gives the quarter-turn direction: normal z and reference x give y.
        const KoGeVector3d u = arc.refVec().normal();
        const KoGeVector3d v = arc.normal().normal().crossProduct(u);
        addArc(*this, arc.center(), u * arc.radius(), v * arc.radius(), arc.startAngle(),
               arc.endAngle());
        return;
    }
    case KoGe::kEllipArc3d: {
        const auto& arc = static_cast<const KoGeEllipArc3d&>(curve);
        addArc(*this, arc.center(), arc.majorAxis() * arc.majorRadius(),
               arc.minorAxis() * arc.minorRadius(), arc.startAngle(), arc.endAngle());
        return;
    }
    case KoGe::kLine3d:
        add(static_cast<const KoGeLine3d&>(curve).pointOnLine());
        return;
    }
}

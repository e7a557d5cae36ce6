/*
 * Reads a drawing back in two separate ways: as counts and handles of the views on its paper
 * layouts, and as point lists for curves. readDrawing goes from the layout dictionary to a
 * layout's block, from there to the view reps, and from a rep to its own block, where the edges
 * are counted. A layout, rep or edge that does not open is left out, and the rest is still read.
 * samplePoints chooses by curve type; both kinds of arc share one sampler, and splines are
 * evaluated span by span.
 */
#include "host/DrawingContent.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewEdge.h"
#include "velmirobj/KoDbViewRep.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kohost {
namespace {

// Points per full turn of an arc, and per knot span of a spline.
constexpr int kArcSteps = 64;
constexpr int kSpanSteps = 16;

// Adds to the counts already in content, so the caller passes a fresh one per view rep. An entity
// that does not open as a view edge counts as neither visible nor hidden.
void countEdges(const KoDbObjectId& blockId, ViewRepContent& content) {
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return;
    for (const KoDbObjectId& id : block->entityIds()) {
        KoDbObjectPointer<KoDbViewEdge> edge(id, KoDbOpenMode::kForRead);
        if (edge.openStatus() == Vorn::eOk)
            ++(edge->isVisible() ? content.visible : content.hidden);
    }
}

std::vector<ViewRepContent> viewRepsOn(const KoDbObjectId& paperSpaceId) {
    std::vector<ViewRepContent> found;
    KoDbObjectIdArray ids;
    if (KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(paperSpaceId, ids) != Vorn::eOk)
        return found;
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            continue;
        ViewRepContent content;
        content.handle = id.handle();
        content.viewType = viewRep->viewType();
        content.serverView = viewRep->briskenDrawingViewId();
        content.viewport = viewRep->viewportId().handle();
        content.border = viewRep->viewBorderId().handle();
        countEdges(viewRep->viewBlockId(), content);
        found.push_back(content);
    }
    return found;
}

// The point at the parameter of a B-spline (de Boor, homogeneous when rational).
KoGePoint3d splinePoint(const KoGeNurbCurve3d& spline, double t) {
    const int p = spline.degree();
    const std::vector<double>& knots = spline.knots();
    const std::vector<KoGePoint3d>& points = spline.controlPoints();
    const std::vector<double>& weights = spline.weights();
    const int n = static_cast<int>(points.size());
    // Finds the span with knots[k] <= t < knots[k + 1]. Stopping at n - 1 keeps the curve's end,
    // where t equals the upper knot of the last span, inside that span.
    int k = p;
    while (k + 1 < n && knots[k + 1] <= t)
        ++k;
    std::vector<std::array<double, 4>> d(p + 1);
    for (int j = 0; j <= p; ++j) {
        const KoGePoint3d& c = points[j + k - p];
        const double w = weights.empty() ? 1.0 : weights[j + k - p];
        d[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    // Each round blends neighbours in place until d[p] holds the point. j runs downwards because
    // d[j] needs d[j - 1] as the round before left it. Repeated knots can make a span empty; a is
    // then 0, which avoids dividing by zero.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const double low = knots[j + k - p];
            const double span = knots[j + 1 + k - r] - low;
            const double a = span > 0.0 ? (t - low) / span : 0.0;
            for (int i = 0; i < 4; ++i)
                d[j][i] = (1.0 - a) * d[j - 1][i] + a * d[j][i];
        }
    const double w = d[p][3] != 0.0 ? d[p][3] : 1.0;
    return {d[p][0] / w, d[p][1] / w, d[p][2] / w};
}

template <class Arc>
std::vector<KoGePoint3d> sampleArc(const Arc& arc, const KoGeVector3d& u, const KoGeVector3d& v) {
    std::vector<KoGePoint3d> points;
    const double sweep = arc.endAngle() - arc.startAngle();
    if (!std::isfinite(sweep))
        return points;
    // A quarter turn gives 0.25 * 64 = 16 steps, so 17 points; a very short arc still gets 2 steps
    // and so a middle point. The finite check must come first, as NaN has no int value.
    const int steps = std::clamp(
        static_cast<int>(std::ceil(std::abs(sweep) / (2.0 * std::numbers::pi) * kArcSteps)), 2,
        kArcSteps);
    for (int i = 0; i <= steps; ++i) {
        const double angle = arc.startAngle() + sweep * i / steps;
        points.push_back(arc.center() + u * std::cos(angle) + v * std::sin(angle));
    }
    return points;
}

} // namespace

std::vector<LayoutContent> readDrawing(KoDbDatabase* database) {
    std::vector<std::pair<int, LayoutContent>> ordered;
    if (!database)
        return {};
    KoDbObjectPointer<KoDbDictionary> layouts(database->layoutDictionaryId(),
                                              KoDbOpenMode::kForRead);
    if (layouts.openStatus() != Vorn::eOk)
        return {};
    for (const auto& [name, id] : layouts->entries()) {
        KoDbObjectPointer<KoDbLayout> layout(id, KoDbOpenMode::kForRead);
        if (layout.openStatus() != Vorn::eOk || layout->getTabOrder() == 0)
            continue;
        LayoutContent content;
        layout->getLayoutName(content.name);
        content.layoutId = id;
        content.viewReps = viewRepsOn(layout->getBlockTableRecordId());
        ordered.emplace_back(layout->getTabOrder(), std::move(content));
    }
    // The dictionary need not list layouts in tab order; those with equal tab orders keep the
    // order they were read in.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LayoutContent> found;
    for (auto& entry : ordered)
        found.push_back(std::move(entry.second));
    return found;
}

std::vector<KoGePoint3d> samplePoints(const KoGeCurve3d& curve) {
    switch (curve.type()) {
    case KoGe::kLineSeg3d: {
        const auto& segment = static_cast<const KoGeLineSeg3d&>(curve);
        return {segment.startPoint(), segment.endPoint()};
    }
    case KoGe::kPolyline3d:
        return static_cast<const KoGePolyline3d&>(curve).points();
    case KoGe::kCircArc3d: {
        const auto& arc = static_cast<const KoGeCircArc3d&>(curve);
        const KoGeVector3d u = arc.refVec().normal() * arc.radius();
        // Crossing the normal with the reference vector makes growing angles run counter-clockwise
        // about the normal. Both axes carry the radius, because sampleArc applies none.
        const KoGeVector3d v = arc.normal().crossProduct(arc.refVec()).normal() * arc.radius();
        return sampleArc(arc, u, v);
    }
    case KoGe::kEllipArc3d: {
        const auto& arc = static_cast<const KoGeEllipArc3d&>(curve);
        return sampleArc(arc, arc.majorAxis().normal() * arc.majorRadius(),
                         arc.minorAxis().normal() * arc.minorRadius());
    }
    case KoGe::kNurbCurve3d: {
        const auto& spline = static_cast<const KoGeNurbCurve3d&>(curve);
        const std::vector<double>& knots = spline.knots();
        const int p = spline.degree();
        const int n = static_cast<int>(spline.controlPoints().size());
        // splinePoint indexes knots and control points unchecked, so the sizes are settled here: a
        // cubic with 5 control points needs 5 + 3 + 1 = 9 knots.
        if (p < 1 || n <= p || static_cast<int>(knots.size()) != n + p + 1)
            return {};
        std::vector<KoGePoint3d> points;
        for (int k = p; k < n; ++k) {
            const double low = knots[k];
            const double high = knots[k + 1];
            if (!(high > low))
                continue;
            // A later span starts at the point the previous one ended on, so it skips i = 0. Two
            // non-empty spans give 17 + 16 = 33 points.
            for (int i = points.empty() ? 0 : 1; i <= kSpanSteps; ++i)
                points.push_back(splinePoint(spline, low + (high - low) * i / kSpanSteps));
        }
        return points;
    }
    default:
        return {};
    }
}

} // namespace kohost

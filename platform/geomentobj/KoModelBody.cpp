/*
 * Finds the parts of a body by id and makes geometry from its edge records. Edges name their
 * vertices by id and loops name their edges by id, so the searches here are what joins the tables;
 * each one walks its table from the front. The pointers they return point into the body's own
 * vectors and stop being valid when those vectors grow or the body goes away. edgeCurve depends on
 * the vertex search for both ends of an edge.
 */
#include "geomentobj/KoModelBody.h"

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const KoModelVertex* KoModelBody::findVertex(std::uint32_t vertexId) const {
    const auto found = std::find_if(vertices.begin(), vertices.end(),
                                    [&](const KoModelVertex& v) { return v.id == vertexId; });
    return found == vertices.end() ? nullptr : &*found;
}

const KoModelEdge* KoModelBody::findEdge(std::int32_t edgeId) const {
    const auto found = std::find_if(edges.begin(), edges.end(),
                                    [&](const KoModelEdge& e) { return e.id == edgeId; });
    return found == edges.end() ? nullptr : &*found;
}

// An edge that a face uses in several loops still adds that face once, because the test is made
// per face and not per loop.
std::vector<std::size_t> KoModelBody::facesOfEdge(std::int32_t edgeId) const {
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const bool uses =
            std::any_of(faces[i].loops.begin(), faces[i].loops.end(),
                        [&](const std::vector<std::int32_t>& loop) {
                            return std::find(loop.begin(), loop.end(), edgeId) != loop.end();
                        });
        if (uses)
            result.push_back(i);
    }
    return result;
}

std::unique_ptr<KoGeCurve3d> KoModelBody::edgeCurve(const KoModelEdge& edge) const {
    const KoModelVertex* start = findVertex(edge.startVertex);
    const KoModelVertex* end = findVertex(edge.endVertex);
    if (!start || !end || edge.shape == KoModelEdgeShape::kCurve)
        return nullptr;
    if (edge.shape == KoModelEdgeShape::kLine)
        return std::make_unique<KoGeLineSeg3d>(start->point, end->point);

    const KoGeVector3d normal = edge.arcNormal.normal();
    const KoGeVector3d toStart = start->point - edge.arcCenter;
    const KoGeVector3d toEnd = end->point - edge.arcCenter;
    const KoGeVector3d reference = toStart.normal();
    // One vertex at both ends means a full turn, judged by the ids and not by the points.
    double sweep = 2.0 * std::numbers::pi;
    if (edge.startVertex != edge.endVertex) {
        const KoGeVector3d side = normal.crossProduct(reference);
        // The angle is measured in the arc's plane, from the start direction towards 'side', a
        // quarter turn counter-clockwise about the normal. atan2 gives at most half a turn either
        // way, so zero or a negative angle gets a full turn added. With normal +z, start (1,0,0)
        // and end (0,-1,0) about the origin, side is +y, atan2(-1, 0) is -90 degrees and the sweep
        // becomes 270.
        sweep = std::atan2(toEnd.dotProduct(side), toEnd.dotProduct(reference));
        if (sweep <= 0.0)
            sweep += 2.0 * std::numbers::pi;
    }
    // The radius comes from the start vertex alone, so the curve meets the end vertex only when
    // both lie equally far from the centre.
    return std::make_unique<KoGeCircArc3d>(edge.arcCenter, normal, reference, toStart.length(), 0.0,
                                           sweep);
}

bool KoModelBody::operator==(const KoModelBody& other) const {
    return id == other.id && vertices == other.vertices && edges == other.edges &&
           faces == other.faces && geometryFile == other.geometryFile &&
           geometrySolid == other.geometrySolid;
}

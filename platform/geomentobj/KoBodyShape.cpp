/*
 * Ties the edges and faces of an OpenCascade solid to the body's own ids and writes the solid out
 * as plain model data. The indexed maps fix the order: they count from 1, the id lists from 0, and
 * an entry and its id sit at the same place. A shape is either numbered from scratch here or has
 * its maps and ids filled by its maker, and only then can it be described, since the description
 * looks up edge ids for the face loops.
 */
#include "geomentobj/KoBodyShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <numeric>

// The lookup ignores orientation, so an edge gives the same id from either of the two faces that
// share it. Index 0 means the map does not hold it.
std::optional<std::int32_t> KoBodyShape::edgeId(const TopoDS_Shape& edge) const {
    const int index = edges.FindIndex(edge);
    if (index == 0)
        return std::nullopt;
    return edgeIds[static_cast<std::size_t>(index - 1)];
}

std::int32_t KoBodyShape::faceNumber(const TopoDS_Shape& face) const {
    const int index = faces.FindIndex(face);
    return index == 0 ? 0 : faceNumbers[static_cast<std::size_t>(index - 1)];
}

KoBodyShape KoBodyShape::numbered(const TopoDS_Shape& solid) {
    KoBodyShape shape;
    shape.solid = solid;
    // Shared edges enter the map once: a box has 24 edge uses on its faces but gets edge ids 1 to
    // 12 and face numbers 1 to 6.
    TopExp::MapShapes(solid, TopAbs_EDGE, shape.edges);
    TopExp::MapShapes(solid, TopAbs_FACE, shape.faces);
    shape.edgeIds.resize(static_cast<std::size_t>(shape.edges.Extent()));
    shape.faceNumbers.resize(static_cast<std::size_t>(shape.faces.Extent()));
    std::iota(shape.edgeIds.begin(), shape.edgeIds.end(), 1);
    std::iota(shape.faceNumbers.begin(), shape.faceNumbers.end(), 1);
    shape.encodeRegularity();
    return shape;
}

void KoBodyShape::encodeRegularity() {
    // The result is stored in the edges themselves, so other shapes that share them see it too.
    BRepLib::EncodeRegularity(solid);
}

// Replaces the three lists but leaves the body's id and shape alone. Face attributes are lost with
// the old faces, so callers set them afterwards.
void KoBodyShape::describe(KoModelBody& body) const {
    TopTools_IndexedMapOfShape vertexMap;
    TopExp::MapShapes(solid, TopAbs_VERTEX, vertexMap);
    // Vertex ids start at 1, which leaves 0 for an edge end that has no vertex.
    const auto vertexId = [&](const TopoDS_Vertex& v) {
        return v.IsNull() ? 0u : static_cast<std::uint32_t>(vertexMap.FindIndex(v));
    };
    body.vertices.clear();
    for (int i = 1; i <= vertexMap.Extent(); ++i) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertexMap(i)));
        body.vertices.push_back({static_cast<std::uint32_t>(i), {p.X(), p.Y(), p.Z()}});
    }
    body.edges.clear();
    for (int i = 1; i <= edges.Extent(); ++i) {
        TopoDS_Edge edge = TopoDS::Edge(edges(i));
        // Start and end follow the edge's own direction, not that of the face through which the
        // map happened to meet it.
        edge.Orientation(TopAbs_FORWARD);
        KoModelEdge described;
        described.id = edgeIds[static_cast<std::size_t>(i - 1)];
        TopoDS_Vertex start, end;
        TopExp::Vertices(edge, start, end);
        described.startVertex = vertexId(start);
        described.endVertex = vertexId(end);
        described.shape = KoModelEdgeShape::kCurve;
        // A degenerated edge, such as the tip of a cone, has shrunk to a point and has no curve
        // type to ask for; it stays kCurve.
        if (!BRep_Tool::Degenerated(edge)) {
            const BRepAdaptor_Curve curve(edge);
            if (curve.GetType() == GeomAbs_Line) {
                described.shape = KoModelEdgeShape::kLine;
            } else if (curve.GetType() == GeomAbs_Circle) {
                // The curve runs counter-clockwise about this axis, so the normal tells which of
                // the two arcs between the vertices is meant.
                const gp_Circ circle = curve.Circle();
                described.shape = KoModelEdgeShape::kArc;
                described.arcCenter = {circle.Location().X(), circle.Location().Y(),
                                       circle.Location().Z()};
                const gp_Dir n = circle.Axis().Direction();
                described.arcNormal = {n.X(), n.Y(), n.Z()};
            }
        }
        body.edges.push_back(described);
    }
    body.faces.clear();
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face face = TopoDS::Face(faces(i));
        KoModelFace described;
        // Without the restriction to the face's bounds, which costs time and is not needed to
        // learn the surface type or its plane.
        const BRepAdaptor_Surface surface(face, false);
        if (surface.GetType() == GeomAbs_Plane) {
            gp_Dir n = surface.Plane().Axis().Direction();
            // A reversed face points against its surface, so the axis is turned to face out of the
            // solid.
            if (face.Orientation() == TopAbs_REVERSED)
                n.Reverse();
            described.normal = {n.X(), n.Y(), n.Z()};
        }
        const TopoDS_Wire outer = BRepTools::OuterWire(face);
        // Lists the ids in the order the wire stores its edges. A seam is used twice by its wire,
        // so the side of a cylinder gives four ids, the seam's twice among them.
        const auto addLoop = [&](const TopoDS_Shape& wire) {
            std::vector<std::int32_t> loop;
            for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next())
                if (const auto id = edgeId(e.Current()))
                    loop.push_back(*id);
            described.loops.push_back(std::move(loop));
        };
        // A face without wires has no outer one and ends up with no loops.
        if (!outer.IsNull())
            addLoop(outer);
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            if (!w.Current().IsSame(outer))
                addLoop(w.Current());
        // The faces are pushed in map order, so body.faces[i - 1] describes faces(i); cutting and
        // renumbering index by that.
        body.faces.push_back(std::move(described));
    }
}

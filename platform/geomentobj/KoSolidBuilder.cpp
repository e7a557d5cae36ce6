/*
 * Turns the vertices, edges and planar faces stated for a body into an OpenCascade solid. Each
 * vertex and edge is made once and shared by the faces that use it; this sharing, not a search for
 * nearby geometry, is what joins the faces. While making faces, Builder counts how often and in
 * which direction each edge is run, and those counts then decide whether the shell is closed and
 * consistently oriented. Every refusal is thrown as a Failure and becomes a status and message in
 * KoSolidBuilder::build, which sets the body's shape only on success.
 */
#include "geomentobj/KoSolidBuilder.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoOcctGuard.h"
#include "geomentobj/KoOcctValues.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

// Relative to the size of the body: Builder multiplies it by the largest coordinate. It is also
// used unscaled, as the angle in radians within which an arc's normal must be parallel to its
// face's.
constexpr double kTolerance = 1e-6;
// Absolute, and stored in the OpenCascade vertices and faces themselves.
constexpr double kEdgeTolerance = 1e-7;

// Carries the exact status out of the nested steps. It is not a std::exception, so it must be
// caught inside the guarded work: koOcctGuarded would turn it into an unknown failure and lose
// both status and message.
struct Failure {
    KoKernel::Status status;
    std::string message;
};

[[noreturn]] void fail(KoKernel::Status status, std::string message) {
    throw Failure{status, std::move(message)};
}

// One edge of a loop in the direction the loop runs it.
struct LoopEdge {
    // Position in mBody.edges and mEdges, not the edge's id.
    std::size_t edge;
    bool forward;
};

class Builder {
public:
    explicit Builder(const KoModelBody& body) : mBody(body) {
        // Starts at 1 so that small bodies do not get a vanishing tolerance. With a largest
        // coordinate of 250 the tolerance is 2.5e-4; with 0.2 it stays 1e-6.
        double extent = 1.0;
        for (const KoModelVertex& v : body.vertices)
            extent = std::max(
                {extent, std::fabs(v.point.x), std::fabs(v.point.y), std::fabs(v.point.z)});
        mTolerance = kTolerance * extent;
    }

    // The order is fixed: edges need the vertices, faces need the edges, and checkClosed needs the
    // counts that makeFace leaves for all faces.
    KoBodyShape build() {
        if (mBody.faces.empty())
            fail(KoKernel::Status::kOpenBody, "body " + std::to_string(mBody.id) + " has no faces");
        makeVertices();
        makeEdges();
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        KoBodyShape shape;
        for (std::size_t i = 0; i < mBody.faces.size(); ++i) {
            const TopoDS_Face face = makeFace(i);
            builder.Add(shell, face);
            shape.faces.Add(face);
            shape.faceNumbers.push_back(static_cast<std::int32_t>(i + 1));
        }
        checkClosed();
        // This only sets a flag, which OpenCascade does not verify, so it must come after
        // checkClosed.
        shell.Closed(true);
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);
        // The volume is signed by the orientation of the faces: a unit cube gives 1 with outward
        // normals and -1 when all of them point inward. checkClosed cannot see the latter, because
        // faces that are all reversed still agree with each other.
        GProp_GProps volume;
        BRepGProp::VolumeProperties(solid, volume);
        if (volume.Mass() < 0.0)
            fail(KoKernel::Status::kMalformedModel,
                 "the face normals of body " + std::to_string(mBody.id) + " point into it");
        if (volume.Mass() <= mTolerance * mTolerance * mTolerance)
            fail(KoKernel::Status::kMalformedModel,
                 "body " + std::to_string(mBody.id) + " encloses no volume");
        shape.solid = solid;
        // edges and edgeIds grow together, so an edge's position leads back to its id in the
        // model. No unused edge gets this far, since checkClosed wants two uses of each.
        for (std::size_t i = 0; i < mEdges.size(); ++i) {
            shape.edges.Add(mEdges[i]);
            shape.edgeIds.push_back(mBody.edges[i].id);
        }
        shape.encodeRegularity();
        return shape;
    }

private:
    void makeVertices() {
        BRep_Builder builder;
        for (std::size_t i = 0; i < mBody.vertices.size(); ++i) {
            const KoModelVertex& v = mBody.vertices[i];
            // emplace leaves an existing entry alone and reports false, which is how a repeated id
            // shows.
            if (!mVertexIndex.emplace(v.id, i).second)
                fail(KoKernel::Status::kMalformedModel,
                     "vertex id " + std::to_string(v.id) + " is used twice");
            TopoDS_Vertex vertex;
            builder.MakeVertex(vertex, koOcctPoint(v.point), kEdgeTolerance);
            mVertices.emplace(v.id, vertex);
        }
    }

    const KoModelVertex& vertex(std::uint32_t id) const {
        const auto found = mVertexIndex.find(id);
        if (found == mVertexIndex.end())
            fail(KoKernel::Status::kMalformedModel, "unknown vertex " + std::to_string(id));
        return mBody.vertices[found->second];
    }

    // Gives each edge a curve and a parameter range from 0 at its start vertex to 'last' at its
    // end vertex. EdgeCurve and the forward flags rely on this direction.
    void makeEdges() {
        for (std::size_t i = 0; i < mBody.edges.size(); ++i) {
            const KoModelEdge& e = mBody.edges[i];
            if (!mEdgeIndex.emplace(e.id, i).second)
                fail(KoKernel::Status::kMalformedModel,
                     "edge id " + std::to_string(e.id) + " is used twice");
            const gp_Pnt start = koOcctPoint(vertex(e.startVertex).point);
            const gp_Pnt end = koOcctPoint(vertex(e.endVertex).point);
            Handle(Geom_Curve) curve;
            double last = 0.0;
            if (e.shape == KoModelEdgeShape::kLine) {
                // Geom_Line has a unit direction, so its parameter is a length and the distance is
                // the end parameter.
                last = start.Distance(end);
                if (last <= mTolerance)
                    fail(KoKernel::Status::kMalformedModel,
                         "line " + std::to_string(e.id) + " has no length");
                curve = new Geom_Line(start, gp_Vec(start, end));
            } else if (e.shape == KoModelEdgeShape::kArc) {
                const gp_Pnt center = koOcctPoint(e.arcCenter);
                const gp_Vec toStart(center, start);
                // The X axis points at the start vertex, which puts parameter 0 there and makes
                // the end parameter simply the angle swept about the normal.
                const gp_Ax2 axes(center, koOcctDirection(e.arcNormal), gp_Dir(toStart));
                curve = new Geom_Circle(axes, toStart.Magnitude());
                last = 2.0 * std::numbers::pi;
                if (e.startVertex != e.endVertex) {
                    const gp_Vec toEnd(center, end);
                    // AngleWithRef answers between -pi and pi, while the arc runs
                    // counter-clockwise from its start. An end a quarter turn clockwise gives
                    // -pi/2, which becomes 3pi/2, the long way round.
                    last = gp_Vec(axes.XDirection()).AngleWithRef(toEnd, gp_Vec(axes.Direction()));
                    if (last <= 0.0)
                        last += 2.0 * std::numbers::pi;
                }
            } else {
                fail(KoKernel::Status::kMalformedModel,
                     "edge " + std::to_string(e.id) + " is neither a line nor an arc");
            }
            // OpenCascade also compares the vertices with the curve's points at these parameters,
            // so an arc whose end vertex is at another distance from the centre than its start is
            // refused here.
            BRepBuilderAPI_MakeEdge made(curve, mVertices.at(e.startVertex),
                                         mVertices.at(e.endVertex), 0.0, last);
            if (!made.IsDone())
                fail(KoKernel::Status::kMalformedModel,
                     "edge " + std::to_string(e.id) + " cannot be made");
            mEdges.push_back(made.Edge());
        }
        // Sized only now, as makeFace indexes both by edge position.
        mUses.assign(mEdges.size(), 0);
        mTurns.assign(mEdges.size(), 0);
    }

    std::size_t edgeIndex(std::int32_t id) const {
        const auto found = mEdgeIndex.find(id);
        if (found == mEdgeIndex.end())
            fail(KoKernel::Status::kMalformedModel, "loop: unknown edge " + std::to_string(id));
        return found->second;
    }

    // The loop's edges head to tail, starting with its first edge run forward.
    std::vector<LoopEdge> chain(const std::vector<std::int32_t>& loop, std::size_t face) const {
        struct End {
            std::size_t edge;
            bool atStart;
        };
        // For each vertex, the edge ends that meet there. A closed chain has exactly two at each;
        // a full circle puts both its own ends on its one vertex.
        std::unordered_map<std::uint32_t, std::vector<End>> ends;
        for (const std::int32_t id : loop) {
            const std::size_t e = edgeIndex(id);
            ends[mBody.edges[e].startVertex].push_back({e, true});
            ends[mBody.edges[e].endVertex].push_back({e, false});
        }
        const auto broken = [&] {
            fail(KoKernel::Status::kMalformedModel,
                 "a loop of face " + std::to_string(face + 1) + " is not one closed chain");
        };
        // Needed but not enough: two separate triangles in one loop pass this test and are caught
        // by the length check after the walk.
        for (const auto& [id, list] : ends)
            if (list.size() != 2)
                broken();
        std::vector<LoopEdge> order;
        std::size_t e = edgeIndex(loop.front());
        bool forward = true;
        const std::uint32_t first = mBody.edges[e].startVertex;
        for (;;) {
            order.push_back({e, forward});
            // Bounds the walk, so that no input can keep it going round.
            if (order.size() > loop.size())
                broken();
            const std::uint32_t at =
                forward ? mBody.edges[e].endVertex : mBody.edges[e].startVertex;
            if (at == first)
                break;
            const std::vector<End>& here = ends.at(at);
            // An edge run forward arrives at its end, one run backward at its start. The walk
            // leaves by the other of the two ends here, and runs the next edge forward exactly
            // when that end is its start.
            const End arrived{e, !forward};
            const End& next = here[0].edge == arrived.edge && here[0].atStart == arrived.atStart
                                  ? here[1]
                                  : here[0];
            e = next.edge;
            forward = next.atStart;
        }
        // Getting back to the first vertex early means that edges are left over: of two triangles
        // the walk covers 3 edges out of 6.
        if (order.size() != loop.size())
            broken();
        return order;
    }

    // A small evaluator of an edge by its fraction along the parameter range.
    class EdgeCurve {
    public:
        explicit EdgeCurve(const TopoDS_Edge& edge) {
            mCurve = BRep_Tool::Curve(edge, mFirst, mLast);
        }
        gp_Pnt at(double fraction) const {
            return mCurve->Value(mFirst + fraction * (mLast - mFirst));
        }

    private:
        Handle(Geom_Curve) mCurve;
        double mFirst = 0.0, mLast = 0.0;
    };

    // Points along the loop in its direction, arcs sampled.
    std::vector<gp_Pnt> outline(const std::vector<LoopEdge>& loop) const {
        std::vector<gp_Pnt> points;
        for (const LoopEdge& le : loop) {
            EdgeCurve curve(mEdges[le.edge]);
            // A line needs just its start, as the next edge supplies the end. An arc is sampled
            // because its vertices alone may span nothing: a full circle would give a single
            // point. Sixteen points suffice for the sign of the area, which is what makeFace
            // needs.
            const int samples = mBody.edges[le.edge].shape == KoModelEdgeShape::kArc ? 16 : 1;
            for (int k = 0; k < samples; ++k) {
                const double t = static_cast<double>(k) / samples;
                points.push_back(curve.at(le.forward ? t : 1.0 - t));
            }
        }
        return points;
    }

    TopoDS_Face makeFace(std::size_t index) {
        const KoModelFace& f = mBody.faces[index];
        const std::string name = "face " + std::to_string(index + 1);
        if (f.loops.empty())
            fail(KoKernel::Status::kMalformedModel, name + " has no loop");
        const gp_Dir normal = koOcctDirection(f.normal);
        // The plane passes through a vertex of the first loop, and every other vertex of the face
        // is measured against it.
        const gp_Pnt origin =
            koOcctPoint(vertex(mBody.edges[edgeIndex(f.loops[0][0])].startVertex).point);
        const gp_Pln plane(origin, normal);
        BRep_Builder builder;
        TopoDS_Face face;
        builder.MakeFace(face, new Geom_Plane(plane), kEdgeTolerance);
        TopTools_ListOfShape faceEdges;
        for (std::size_t l = 0; l < f.loops.size(); ++l) {
            std::vector<LoopEdge> loop = chain(f.loops[l], index);
            for (const LoopEdge& le : loop) {
                const KoModelEdge& e = mBody.edges[le.edge];
                for (const std::uint32_t v : {e.startVertex, e.endVertex})
                    if (plane.Distance(koOcctPoint(vertex(v).point)) > mTolerance)
                        fail(KoKernel::Status::kMalformedModel,
                             name + ": vertex " + std::to_string(v) + " is off its plane");
                // Opposite normals count as parallel too. With its vertices already on the plane,
                // a parallel normal puts the whole arc in it.
                if (e.shape == KoModelEdgeShape::kArc &&
                    !koOcctDirection(e.arcNormal).IsParallel(normal, kTolerance))
                    fail(KoKernel::Status::kMalformedModel,
                         name + ": arc " + std::to_string(e.id) + " is off its plane");
            }
            // Newell's normal of the loop: its direction says which way the loop turns.
            const std::vector<gp_Pnt> points = outline(loop);
            gp_Vec turn(0, 0, 0);
            for (std::size_t k = 0; k < points.size(); ++k) {
                // Each cross product is twice the signed area of a triangle from the origin, and
                // the modulo closes the last point to the first. A unit square run
                // counter-clockwise about the normal adds up to 2 along it, so the area is 1; run
                // clockwise it is -1.
                const gp_Vec a(origin, points[k]), b(origin, points[(k + 1) % points.size()]);
                turn += a.Crossed(b);
            }
            const double area = 0.5 * turn.Dot(gp_Vec(normal));
            if (std::fabs(area) <= mTolerance * mTolerance)
                fail(KoKernel::Status::kMalformedModel,
                     name + ": loop " + std::to_string(l + 1) + " encloses no area");
            // The outer loop must turn counter-clockwise about the outward normal and the inner
            // loops clockwise, so that the material lies on the same side of every edge. A loop
            // stated the other way is turned round, so the file may give either direction.
            const bool outer = l == 0;
            if ((area > 0.0) != outer) {
                // Both steps are needed: reversing the order alone would leave each edge running
                // against the chain.
                std::reverse(loop.begin(), loop.end());
                for (LoopEdge& le : loop)
                    le.forward = !le.forward;
            }
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            for (const LoopEdge& le : loop) {
                const TopoDS_Edge& edge = mEdges[le.edge];
                // Reversed() changes only the orientation and still refers to the same underlying
                // edge, so the two neighbouring faces stay joined.
                builder.Add(wire, le.forward ? edge : TopoDS::Edge(edge.Reversed()));
                faceEdges.Append(edge);
                ++mUses[le.edge];
                // Recorded after any turning round, so the sum compares the faces' final
                // directions.
                mTurns[le.edge] += le.forward ? 1 : -1;
            }
            wire.Closed(true);
            builder.Add(face, wire);
        }
        // Gives the edges their 2D curves in the face's plane; it runs once, when the edges of all
        // loops are collected.
        BRepLib::BuildPCurveForEdgesOnPlane(faceEdges, face);
        return face;
    }

    // In a closed shell each edge bounds two faces that run it in opposite directions, giving 2
    // uses and a turn sum of 1 - 1 = 0. A sum of 2 or -2 means that both run it the same way, so
    // one normal is flipped against the other. A missing face shows as an edge with 1 use.
    void checkClosed() const {
        for (std::size_t i = 0; i < mEdges.size(); ++i) {
            const std::string edge = "edge " + std::to_string(mBody.edges[i].id);
            if (mUses[i] != 2)
                fail(KoKernel::Status::kOpenBody, edge + " bounds " + std::to_string(mUses[i]) +
                                                      (mUses[i] == 1 ? " face" : " faces") +
                                                      ": the faces of body " +
                                                      std::to_string(mBody.id) + " do not close");
            if (mTurns[i] != 0)
                fail(KoKernel::Status::kMalformedModel,
                     "the faces meeting at " + edge + " disagree on which side is outside");
        }
    }

    // Held by reference, so the body must outlive the Builder.
    const KoModelBody& mBody;
    double mTolerance = kTolerance;
    std::unordered_map<std::uint32_t, std::size_t> mVertexIndex;
    std::unordered_map<std::uint32_t, TopoDS_Vertex> mVertices;
    std::unordered_map<std::int32_t, std::size_t> mEdgeIndex;
    // mEdges, mUses and mTurns run parallel to mBody.edges; one position serves all four.
    std::vector<TopoDS_Edge> mEdges;
    std::vector<int> mUses;
    std::vector<int> mTurns;
};

} // namespace

// Two layers of catching: the inner one keeps the status chosen by fail(), the outer one turns
// OpenCascade's own exceptions, such as a direction made from a zero vector, into kMalformedModel.
KoKernel::Status KoSolidBuilder::build(KoModelBody& body, std::string& message) {
    KoBodyShape shape;
    const KoKernel::Status status = koOcctGuarded(KoKernel::Status::kMalformedModel, message, [&] {
        try {
            shape = Builder(body).build();
        } catch (const Failure& failure) {
            message = failure.message;
            return failure.status;
        }
        return KoKernel::Status::kOk;
    });
    // On failure the body keeps whatever shape it had.
    if (status == KoKernel::Status::kOk)
        body.shape = std::make_shared<const KoBodyShape>(std::move(shape));
    return status;
}

#pragma once
// A kernel body: its closed solid and the description of its vertices, edges
// (with their ids) and faces (with their named integer attributes). A body is
// stated inline in a model file (vertices, line and arc edges, planar faces
// bounded by loops of edges) or read from a geometry file (STEP or BREP), in
// which case the description is made from the solid: vertices, edges and
// faces numbered 1, 2, ... in the solid's own order. Faces keep their position
// in the body (a face's tag is its position; its number is the position + 1).

#include "koge/KoGeCurve3d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct KoBodyShape;

struct KoModelVertex {
    std::uint32_t id = 0;
    KoGePoint3d point;

    bool operator==(const KoModelVertex&) const = default;
};

enum class KoModelEdgeShape : std::uint8_t {
    kLine,
    // Counter-clockwise about the normal from the start vertex to the end
    // vertex around the centre; a full circle when both vertices are one.
    kArc,
    // Any other curve (an ellipse, a spline), only in bodies read from
    // geometry files.
    kCurve,
};

struct KoModelEdge {
    std::int32_t id = 0;
    KoModelEdgeShape shape = KoModelEdgeShape::kLine;
    std::uint32_t startVertex = 0;
    std::uint32_t endVertex = 0;
    KoGePoint3d arcCenter;
    KoGeVector3d arcNormal;

    bool operator==(const KoModelEdge&) const = default;
};

struct KoFaceAttribute {
    std::wstring name;
    std::vector<std::int32_t> values;

    bool operator==(const KoFaceAttribute&) const = default;
};

struct KoModelFace {
    // Unit normal pointing out of the body; zero for a face that is not planar.
    KoGeVector3d normal;
    // Each loop lists edge ids; the first loop is the outer boundary.
    std::vector<std::vector<std::int32_t>> loops;
    std::vector<KoFaceAttribute> attributes;

    bool operator==(const KoModelFace&) const = default;
};

struct KoModelBody {
    std::uint64_t id = 0;
    std::vector<KoModelVertex> vertices;
    std::vector<KoModelEdge> edges;
    std::vector<KoModelFace> faces;
    // For a body read from a geometry file: the file (absolute) and the
    // solid's position among the file's solids; empty for a body stated inline.
    std::filesystem::path geometryFile;
    std::uint32_t geometrySolid = 0;
    // The closed solid the kernel computes with; shared by the copies of the
    // body and never changed once made. Null only for a body put together in
    // code and not yet built (KoSolidBuilder).
    std::shared_ptr<const KoBodyShape> shape;

    const KoModelVertex* findVertex(std::uint32_t vertexId) const;
    const KoModelEdge* findEdge(std::int32_t edgeId) const;
    // Positions in 'faces' of the faces whose loops use the edge, in face order.
    std::vector<std::size_t> facesOfEdge(std::int32_t edgeId) const;
    // A line or arc edge as a model-space curve (a new curve owned by the
    // caller); null for another curve or when the edge names a vertex the body
    // does not have.
    std::unique_ptr<KoGeCurve3d> edgeCurve(const KoModelEdge& edge) const;

    // Bodies are equal when their descriptions and sources are; the solid is
    // made from them.
    bool operator==(const KoModelBody& other) const;
};

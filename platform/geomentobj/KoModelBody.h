#pragma once
// A kernel body of our model-file format: vertices, edges (line segments and
// circular arcs) and planar faces bounded by loops of edges. Faces keep their
// position in the body (a face's tag is its position) and their named integer
// attributes.

#include "koge/KoGeCurve3d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // Unit normal pointing out of the body.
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

    const KoModelVertex* findVertex(std::uint32_t vertexId) const;
    const KoModelEdge* findEdge(std::int32_t edgeId) const;
    // Positions in 'faces' of the faces whose loops use the edge, in face order.
    std::vector<std::size_t> facesOfEdge(std::int32_t edgeId) const;
    // The edge as a model-space curve (a new curve owned by the caller); null
    // when the edge names a vertex the body does not have.
    std::unique_ptr<KoGeCurve3d> edgeCurve(const KoModelEdge& edge) const;

    bool operator==(const KoModelBody&) const = default;
};

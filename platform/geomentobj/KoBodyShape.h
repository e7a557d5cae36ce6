#pragma once
// The solid of a kernel body and the ids its edges and faces carry, so that
// what the kernel computes from the solid traces back to the model. Only the
// kernel's own sources and tests include this header: it brings OpenCascade.

#include "geomentobj/KoModelBody.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <optional>
#include <vector>

struct KoBodyShape {
    // A solid, or a compound of the solids a cut left.
    TopoDS_Shape solid;
    // Every edge and face of the solid, in the body's fixed order, with the
    // id of each (edgeIds[i - 1] belongs to edges(i)).
    TopTools_IndexedMapOfShape edges;
    std::vector<std::int32_t> edgeIds;
    TopTools_IndexedMapOfShape faces;
    std::vector<std::int32_t> faceNumbers;

    std::optional<std::int32_t> edgeId(const TopoDS_Shape& edge) const;
    // 0 when the face is not one of the body's.
    std::int32_t faceNumber(const TopoDS_Shape& face) const;

    // Fills the body's vertices, edges and faces from the solid with this
    // shape's ids (vertices numbered 1, 2, ... in the solid's order): lines,
    // arcs (full circles from one vertex to itself) and other curves; planar
    // faces with their outward normal, others with none; loops outer first.
    void describe(KoModelBody& body) const;

    // Records in the solid how smoothly its faces meet at each edge (what
    // tells a view's smooth edges and seams from its sharp ones); called once
    // when the solid is made, before it is shared.
    void encodeRegularity();

    // The shape of a solid whose edges and faces are numbered 1, 2, ... in
    // the solid's own order.
    static KoBodyShape numbered(const TopoDS_Shape& solid);
};

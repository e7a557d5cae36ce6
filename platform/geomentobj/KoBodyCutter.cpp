/*
 * Cuts solids with a half-space by subtracting a large box whose top face lies on the cutting
 * plane. Each body goes through the boolean cut, then its surviving edges and faces are matched to
 * the old ones, numbered, described and collected with the section faces. The maps, ids and
 * origins are parallel lists, so they have to be filled in the same order. Results gather in a
 * local object and reach the caller only when the whole run succeeds.
 */
#include "geomentobj/KoBodyCutter.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoCurveConverter.h"
#include "geomentobj/KoKernelAnswer.h"
#include "geomentobj/KoOcctGuard.h"
#include "geomentobj/KoOcctValues.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using KoKernel::Status;

// The cut body's edges or faces in the body's order: each one's pieces where
// it was, then the new ones. 'origin' gets, for each, the position of the
// body's edge or face it came from, or none.
void carryOver(BRepAlgoAPI_Cut& cut, const TopTools_IndexedMapOfShape& before,
               const TopoDS_Shape& left, TopAbs_ShapeEnum kind, TopTools_IndexedMapOfShape& after,
               std::vector<std::optional<std::size_t>>& origin) {
    // The shapes that really are in the result; edges or faces that were cut away are missing here
    // and so drop out below.
    TopTools_IndexedMapOfShape present;
    TopExp::MapShapes(left, kind, present);
    // Adds to both lists together, so origin[i - 1] belongs to after(i). The map compares shapes
    // without their orientation, so an edge shared by two faces is taken once.
    const auto take = [&](const TopoDS_Shape& shape, std::optional<std::size_t> from) {
        if (present.Contains(shape) && !after.Contains(shape)) {
            after.Add(shape);
            origin.push_back(from);
        }
    };
    for (int i = 1; i <= before.Extent(); ++i) {
        // An untouched shape is found under its own identity, a split one through its modified
        // pieces.
        take(before(i), static_cast<std::size_t>(i - 1));
        for (const TopoDS_Shape& piece : cut.Modified(before(i)))
            take(piece, static_cast<std::size_t>(i - 1));
    }
    // What has not been taken by now has no predecessor in the body: the section faces and their
    // new boundary edges.
    for (int i = 1; i <= present.Extent(); ++i)
        take(present(i), std::nullopt);
}

// Expects a planar face: asking another kind of surface for its plane throws, which the guard in
// cutByPlane turns into a failure.
KoSectionFace sectionOf(const TopoDS_Face& face, std::uint64_t bodyId, std::int32_t number) {
    KoSectionFace section;
    section.bodyId = bodyId;
    section.faceNumber = number;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    section.area = props.Mass();
    const BRepAdaptor_Surface surface(face, false);
    gp_Dir n = surface.Plane().Axis().Direction();
    // The plane's axis ignores how the face is used in the solid; a reversed face has its outward
    // side opposite to it.
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    section.normal = {n.X(), n.Y(), n.Z()};
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    std::vector<TopoDS_Wire> wires{outer};
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
        if (!w.Current().IsSame(outer))
            wires.push_back(TopoDS::Wire(w.Current()));
    for (const TopoDS_Wire& wire : wires) {
        std::vector<std::unique_ptr<KoGeCurve3d>> loop;
        // This explorer follows the wire from edge to connected edge, which a plain shape explorer
        // does not promise.
        for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next()) {
            double first = 0.0, last = 0.0;
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(e.Current(), first, last);
            if (auto piece = KoCurveConverter::modelCurve(curve, first, last))
                loop.push_back(std::move(piece));
        }
        section.loops.push_back(std::move(loop));
    }
    return section;
}

// Appends at most one body to the result. A body with empty bounds or with nothing on the kept
// side adds none and still counts as success.
Status cutOne(const KoModelBody& body, const gp_Pnt& origin, const gp_Dir& kept,
              KoCutResult& result, std::string& message) {
    const KoBodyShape& shape = *body.shape;
    Bnd_Box bounds;
    BRepBndLib::Add(shape.solid, bounds);
    if (bounds.IsVoid())
        return Status::kOk;
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    const gp_Pnt middle(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
    // A box on the side cut away, one face on the plane, larger than the body.
    const double size = 2.0 * (std::sqrt(bounds.SquareExtent()) + origin.Distance(middle)) + 1.0;
    const gp_Ax2 plane(origin, kept);
    // The corner lies one size back along both plane axes and one size below the plane, so the box
    // is centred on the origin and its top touches the plane. For a 10 x 10 x 10 body cut through
    // its middle the diagonal is about 17.3, size about 35.6, and the box about 71.3 square by
    // 35.6 deep, while no point of the body is farther than about 8.7 from the origin.
    const gp_Pnt corner = origin.XYZ() - size * plane.XDirection().XYZ() -
                          size * plane.YDirection().XYZ() - size * kept.XYZ();
    // Passing the same X direction keeps the box aligned with the offsets the corner was computed
    // from.
    BRepPrimAPI_MakeBox tool(gp_Ax2(corner, kept, plane.XDirection()), 2.0 * size, 2.0 * size,
                             size);
    // Remembered so that the cut can later be asked which result faces came from it.
    const TopoDS_Face cutFace = tool.TopFace();
    BRepAlgoAPI_Cut cut(shape.solid, tool.Shape());
    if (!cut.IsDone() || cut.HasErrors()) {
        message = "the cut of body " + std::to_string(body.id) + " failed";
        return Status::kComputationFailed;
    }
    const TopoDS_Shape left = cut.Shape();
    if (!TopExp_Explorer(left, TopAbs_SOLID).More())
        return Status::kOk; // nothing of the body on the kept side

    KoBodyShape made;
    made.solid = left;
    std::vector<std::optional<std::size_t>> edgeOrigins, faceOrigins;
    carryOver(cut, shape.edges, left, TopAbs_EDGE, made.edges, edgeOrigins);
    carryOver(cut, shape.faces, left, TopAbs_FACE, made.faces, faceOrigins);
    // With body ids 1 to 12, both pieces of edge 5 stay 5 and the first two new edges become 13
    // and 14.
    std::int32_t largest = 0;
    for (const std::int32_t id : shape.edgeIds)
        largest = std::max(largest, id);
    for (const auto& from : edgeOrigins)
        made.edgeIds.push_back(from ? shape.edgeIds[*from] : ++largest);
    // Unlike edge ids, face numbers are given afresh, so they may differ from those of the uncut
    // body.
    for (std::size_t i = 0; i < faceOrigins.size(); ++i)
        made.faceNumbers.push_back(static_cast<std::int32_t>(i + 1));
    // Has to run while the solid is still ours alone, before it goes into the shared const shape.
    made.encodeRegularity();

    TopTools_IndexedMapOfShape sections;
    for (const TopoDS_Shape& piece : cut.Modified(cutFace))
        sections.Add(piece);
    // Walking the body's faces rather than the pieces gives the sections in face order and skips
    // pieces that are not part of the result.
    for (int i = 1; i <= made.faces.Extent(); ++i)
        if (sections.Contains(made.faces(i)))
            result.sections.push_back(sectionOf(TopoDS::Face(made.faces(i)), body.id,
                                                made.faceNumbers[static_cast<std::size_t>(i - 1)]));

    KoModelBody cutBody;
    cutBody.id = body.id;
    // Writes one face per entry of the face map, so faceOrigins can index cutBody.faces below. It
    // has to come before the shape is moved away.
    made.describe(cutBody);
    // A face's pieces keep its attributes (colour tags and the like).
    for (std::size_t i = 0; i < faceOrigins.size(); ++i)
        if (faceOrigins[i] && *faceOrigins[i] < body.faces.size())
            cutBody.faces[i].attributes = body.faces[*faceOrigins[i]].attributes;
    cutBody.shape = std::make_shared<const KoBodyShape>(std::move(made));
    result.bodies.push_back(std::move(cutBody));
    return Status::kOk;
}

} // namespace

Status KoBodyCutter::cutByPlane(const std::vector<KoModelBody>& bodies, const KoGePoint3d& origin,
                                const KoGeVector3d& keptSide, KoCutResult& result,
                                std::string* message) {
    KoKernelAnswer answer(message);
    const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) &&
                        std::isfinite(origin.z) && std::isfinite(keptSide.x) &&
                        std::isfinite(keptSide.y) && std::isfinite(keptSide.z);
    // The finite test is separate because a NaN length would pass the comparison, and a direction
    // cannot be built from a zero vector.
    if (!finite || keptSide.length() <= 1e-12)
        return answer(Status::kInvalidView, "the plane has no point or no direction");
    if (const Status built = answer.bodiesBuilt(bodies); built != Status::kOk)
        return built;
    KoCutResult made;
    const Status status = koOcctGuarded(Status::kComputationFailed, answer.why(), [&] {
        const gp_Pnt point = koOcctPoint(origin);
        const gp_Dir kept = koOcctDirection(keptSide);
        // The first body that fails ends the run, and the bodies already cut are dropped with the
        // local result.
        for (const KoModelBody& body : bodies)
            if (const Status s = cutOne(body, point, kept, made, answer.why()); s != Status::kOk)
                return s;
        return Status::kOk;
    });
    // Replaces what the caller had in the result; nothing is appended to it.
    if (status == Status::kOk)
        result = std::move(made);
    return answer(status);
}

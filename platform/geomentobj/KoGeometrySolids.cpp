/*
 * Walks the solids of a shape, checks that each closes and makes a numbered body of it. One open
 * solid refuses the whole shape, as the bodies reach the caller's vector only after the loop. For
 * such a solid, closes names the edge and koSolidBodies puts the solid's number in front.
 */
#include "geomentobj/KoGeometrySolids.h"

#include "geomentobj/KoBodyShape.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

namespace {

using KoKernel::Status;

// Every edge of the solid bounds two faces, or one face twice along its seam.
bool closes(const TopoDS_Shape& solid, std::string& message) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    // The unique form lists a face once for an edge even if the edge occurs twice in it, so a seam
    // gives a count of 1, not 2.
    TopExp::MapShapesAndUniqueAncestors(solid, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    for (int i = 1; i <= facesOfEdges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(i));
        const TopTools_ListOfShape& faces = facesOfEdges(i);
        // A degenerated edge, such as the pole of a sphere, has no length in space and leaves no
        // gap, whatever its face count.
        if (BRep_Tool::Degenerated(edge) || faces.Extent() == 2)
            continue;
        // The side of a cylinder meets itself along such a seam. The rim of a box without lid also
        // bounds one face but is not closed on it, so it is reported, as is an edge with three
        // faces.
        if (faces.Extent() == 1 && BRep_Tool::IsClosed(edge, TopoDS::Face(faces.First())))
            continue;
        message = "edge " + std::to_string(i) + " bounds " + std::to_string(faces.Extent()) +
                  " faces: the solid does not close";
        return false;
    }
    return true;
}

} // namespace

Status koSolidBodies(const TopoDS_Shape& shape, std::uint64_t firstId,
                     const std::filesystem::path& source, std::vector<KoModelBody>& bodies,
                     std::string& message) {
    std::vector<KoModelBody> read;
    std::uint32_t index = 0;
    // The explorer also finds solids nested in compounds, and visits one that occurs twice two
    // times.
    for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next(), ++index) {
        if (!closes(solids.Current(), message)) {
            message = "solid " + std::to_string(index + 1) + ": " + message;
            return Status::kOpenBody;
        }
        KoModelBody body;
        // With a firstId of 10 the third solid has index 2 and id 12, while a message would call
        // it solid 3.
        body.id = firstId + index;
        body.geometryFile = source;
        body.geometrySolid = index;
        const auto made =
            std::make_shared<const KoBodyShape>(KoBodyShape::numbered(solids.Current()));
        made->describe(body);
        body.shape = made;
        read.push_back(std::move(body));
    }
    if (read.empty()) {
        message = "holds no solid";
        return Status::kMalformedModel;
    }
    std::move(read.begin(), read.end(), std::back_inserter(bodies));
    return Status::kOk;
}

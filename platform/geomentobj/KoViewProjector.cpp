/*
 * Finds the visible and hidden curves of solids seen through a camera, using Open CASCADE's
 * hidden-line algorithm. project checks the frame and the bodies, hands the solids to the
 * algorithm in order and lets a ViewReader walk the outcome body by body. For each body the faces
 * first say what role every hidden-line edge plays, then the edges are gathered by model edge and
 * kind, and last their pieces are joined and turned into view curves. Shape i of the algorithm
 * must stay bodies[i - 1], because ids and model edges are looked up through that pairing.
 */
#include "geomentobj/KoViewProjector.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoCurveConverter.h"
#include "geomentobj/KoKernelAnswer.h"
#include "geomentobj/KoOcctGuard.h"
#include "geomentobj/KoOcctValues.h"

#include <BRep_Tool.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRBRep_FaceData.hxx>
#include <HLRBRep_FaceIterator.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "koge/KoGeLineSeg3d.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

namespace {

using KoKernel::Status;

// Measured in curve parameters, not in lengths.
constexpr double kParameterTolerance = 1e-9;

// What the faces of a body say about one of its hidden-line edges.
struct EdgeRole {
    // A silhouette the outliner made inside a face.
    bool internal = false;
    // A model edge that lies on a face's outline.
    bool outline = false;
    // One face calling the edge an isoparametric line is enough to keep it out of the drawing.
    bool isoLine = false;
    // Stays 0 until a face claims the edge as internal or as outline.
    std::int32_t face = 0;
    // Remembered so that a curved face met later can still take the edge over from a plane.
    bool facePlanar = false;
};

// The view of the bodies one hidden-line computation left: each edge's
// visible and hidden pieces with their kind and model edge or face.
class ViewReader {
public:
    // The algorithm must have run Update before this, since its data structure is picked up here.
    // Bodies and frame are held by reference and must outlive the reader.
    ViewReader(const Handle(HLRBRep_Algo) & algo, const std::vector<KoModelBody>& bodies,
               const KoViewFrame& frame)
        : mAlgo(algo), mData(algo->DataStructure()), mBodies(bodies), mFrame(frame) {}

    Status read(std::vector<KoProjectedCurve>& curves, std::string& message) {
        // The library counts shapes, edges and faces from 1, the vector of bodies from 0.
        for (int i = 1; i <= mAlgo->NbShapes(); ++i) {
            const KoModelBody& body = mBodies[static_cast<std::size_t>(i - 1)];
            int v1 = 0, v2 = 0, e1 = 0, e2 = 0, f1 = 0, f2 = 0;
            mAlgo->ShapeBounds(i).Bounds(v1, v2, e1, e2, f1, f2);
            // The library drops a shape it could not prepare and carries on.
            if (e2 < e1 && body.shape->edges.Extent() > 0) {
                message = "the hidden lines of body " + std::to_string(body.id) +
                          " could not be computed";
                return Status::kComputationFailed;
            }
            readBody(i, body, e1, e2, f1, f2, curves);
        }
        return Status::kOk;
    }

private:
    struct Interval {
        double start;
        double end;
    };

    // One curve to draw and the pieces of it that are visible and hidden,
    // gathered over the hidden-line edges it was cut into.
    struct Drawn {
        KoCurveKind kind;
        std::int32_t edgeId;
        std::int32_t faceNumber;
        Handle(Geom_Curve) curve;
        // The parameter range of the whole model edge, or of the silhouette piece. emit needs it
        // to tell whether the curve closes on itself.
        double first;
        double last;
        std::vector<Interval> visible;
        std::vector<Interval> hidden;
    };

    // Works in two passes, because the kind of an edge depends on all the faces around it: the
    // first fills roles from the faces, the second reads the edges. The bounds e1 to e2 and f1 to
    // f2 are inclusive positions in arrays shared by all bodies, so roles is indexed by e - e1.
    void readBody(int index, const KoModelBody& body, int e1, int e2, int f1, int f2,
                  std::vector<KoProjectedCurve>& curves) {
        const HLRTopoBRep_Data& outlines = mAlgo->ShapeBounds(index).Shape()->DataStructure();
        const KoBodyShape& shape = *body.shape;
        std::vector<EdgeRole> roles(static_cast<std::size_t>(e2 - e1 + 1));
        for (int f = f1; f <= f2; ++f) {
            HLRBRep_FaceData& face = mData->FDataArray().ChangeValue(f);
            // The outliner works on faces of its own making; NewSOldS leads back to the model's
            // face, whose number the body's shape knows.
            const std::int32_t number =
                shape.faceNumber(outlines.NewSOldS(face.Geometry().Surface().Face()));
            HLRBRep_FaceIterator edges;
            for (edges.InitEdge(face); edges.MoreEdge(); edges.NextEdge()) {
                const int e = edges.Edge();
                if (e < e1 || e > e2)
                    continue;
                EdgeRole& role = roles[static_cast<std::size_t>(e - e1)];
                role.isoLine = role.isoLine || edges.IsoLine();
                // A plane seen edge-on outlines its edges too; the silhouette
                // belongs to the curved face beside it when there is one.
                if ((edges.Internal() || edges.OutLine()) &&
                    (role.face == 0 || (role.facePlanar && !face.Plane()))) {
                    role.face = number;
                    role.facePlanar = face.Plane();
                }
                // The flags add up over the faces, so one face that sees the edge as a silhouette
                // or outline settles it, whatever the order of the faces.
                role.internal = role.internal || edges.Internal();
                role.outline = role.outline || edges.OutLine();
            }
        }
        // Keyed by the model edge (its index in the body's shape) and kind, or
        // for a silhouette across a face by its own hidden-line edge.
        std::vector<Drawn> drawn;
        // Holds positions in drawn and not pointers, as push_back may move the elements. Drawn
        // itself keeps the order in which the edges were met, which becomes the order of the
        // output.
        std::map<std::pair<int, int>, std::size_t> byKey;
        for (int e = e1; e <= e2; ++e) {
            HLRBRep_EdgeData& edge = mData->EDataArray().ChangeValue(e);
            const EdgeRole& role = roles[static_cast<std::size_t>(e - e1)];
            // A vertical edge runs along the view direction and would land on a single point.
            if (!edge.Selected() || edge.Vertical() || role.isoLine)
                continue;
            KoCurveKind kind = KoCurveKind::kSharp;
            // An outline edge counts as a silhouette only where its faces join smoothly; a sharp
            // edge on the outline, such as the rim of a cylinder, stays sharp. This comes before
            // the seam test, so a seam that happens to lie on the outline is still drawn.
            if (role.internal || (role.outline && edge.Rg1Line()))
                kind = KoCurveKind::kSilhouette;
            else if (edge.RgNLine())
                continue; // a seam, or a join smooth to the second degree: nothing to draw
            else if (edge.Rg1Line())
                kind = KoCurveKind::kSmooth;
            const TopoDS_Edge& cut = edge.Geometry().GetCurve().Edge();
            // A silhouette inside a face has no model edge behind it, so the cut edge serves as
            // its own model. Any other edge is traced back to the one it was cut from.
            const TopoDS_Shape model = role.internal ? TopoDS_Shape(cut) : outlines.NewSOldS(cut);
            const int modelIndex = role.internal ? 0 : shape.edges.FindIndex(model);
            // FindIndex gives 0 for an edge the body does not list, and there is no id to report
            // for it.
            if (!role.internal && modelIndex == 0)
                continue;
            // Model indices start at 1 and silhouettes use -e, so the two cannot collide. The kind
            // is part of the key because one model edge may be cut into a smooth part and a
            // silhouette part, which are reported apart.
            const std::pair key{modelIndex == 0 ? -e : modelIndex, static_cast<int>(kind)};
            auto found = byKey.find(key);
            if (found == byKey.end()) {
                Drawn d{kind,
                        modelIndex == 0 ? 0 : shape.edgeIds[modelIndex - 1],
                        kind == KoCurveKind::kSilhouette ? role.face : 0,
                        {},
                        0.0,
                        0.0,
                        {},
                        {}};
                // Also fills first and last. An edge without a 3D curve comes back null and is
                // left out before its key is recorded.
                d.curve = BRep_Tool::Curve(TopoDS::Edge(model), d.first, d.last);
                if (d.curve.IsNull())
                    continue;
                found = byKey.emplace(key, drawn.size()).first;
                drawn.push_back(std::move(d));
            }
            // Every further cut of the same model edge and kind adds its pieces here, which lets
            // emit join them across the cuts.
            collect(edge, drawn[found->second]);
        }
        for (const Drawn& d : drawn)
            emit(d, body.id, curves);
    }

    // The intervals are in the parameters of the edge's curve, the form viewCurve is given them
    // in. The tolerances are read only because the iterator hands them out.
    static void collect(HLRBRep_EdgeData& edge, Drawn& into) {
        double start = 0.0, end = 0.0;
        float startTolerance = 0.0f, endTolerance = 0.0f;
        HLRAlgo_EdgeIterator it;
        for (it.InitVisible(edge.Status()); it.MoreVisible(); it.NextVisible()) {
            it.Visible(start, startTolerance, end, endTolerance);
            into.visible.push_back({start, end});
        }
        for (it.InitHidden(edge.Status()); it.MoreHidden(); it.NextHidden()) {
            it.Hidden(start, startTolerance, end, endTolerance);
            into.hidden.push_back({start, end});
        }
    }

    // The visible, then the hidden, pieces of one drawn curve.
    void emit(const Drawn& d, std::uint64_t bodyId, std::vector<KoProjectedCurve>& curves) const {
        // True when the range covers a whole period, as for a full circle from 0 to 2 pi. An arc
        // of half a turn has a periodic curve too, but its ends do not meet.
        const bool wraps =
            d.curve->IsPeriodic() && d.last - d.first >= d.curve->Period() - kParameterTolerance;
        // Marks where this curve's own output begins, so repeats compares it with its own pieces
        // and not with those of other edges or bodies.
        const std::size_t from = curves.size();
        for (const auto& [pieces, visibility] : {std::pair{&d.visible, KoEdgeVisibility::kVisible},
                                                 std::pair{&d.hidden, KoEdgeVisibility::kHidden}}) {
            for (const Interval& piece : merged(*pieces, d.first, d.last, wraps)) {
                std::unique_ptr<KoGeCurve3d> made =
                    KoCurveConverter::viewCurve(d.curve, piece.start, piece.end, mFrame);
                // A piece for which no view curve is made is skipped without failing the view.
                if (!made || repeats(*made, visibility, curves, from))
                    continue;
                curves.push_back(
                    {visibility, d.kind, bodyId, d.edgeId, d.faceNumber, std::move(made)});
            }
        }
    }

    // The tolerance is relative above 1: around parameter 1000 a gap of 1e-6 still counts as
    // touching.
    static bool meet(double a, double b) {
        return std::fabs(a - b) <= kParameterTolerance * std::max(1.0, std::fabs(a));
    }

    // The pieces joined where one ends as the next starts (the library cuts
    // an edge wherever something projects onto it, visibility changed or
    // not), and across the seam of a closed periodic edge.
    static std::vector<Interval> merged(std::vector<Interval> pieces, double first, double last,
                                        bool wraps) {
        // Sorting by start lets one pass do the joining, as each piece need only be compared with
        // the last joined one. Pieces 0 to 2, 2 to 3 and 5 to 6 become 0 to 3 and 5 to 6.
        std::sort(pieces.begin(), pieces.end(),
                  [](const Interval& a, const Interval& b) { return a.start < b.start; });
        std::vector<Interval> joined;
        for (const Interval& piece : pieces) {
            if (!joined.empty() && meet(joined.back().end, piece.start))
                joined.back().end = std::max(joined.back().end, piece.end);
            else
                joined.push_back(piece);
        }
        if (wraps && joined.size() > 1 && meet(joined.front().start, first) &&
            meet(joined.back().end, last)) {
            // Lengthens the last piece past the seam by the first one's length: on a circle, 0 to
            // 1 and 5 to 2 pi become 5 to 2 pi + 1, a single arc. The end may therefore lie beyond
            // last, which a periodic curve allows.
            joined.back().end += joined.front().end - joined.front().start;
            joined.erase(joined.begin());
        }
        return joined;
    }

    // An edge seen edge-on folds onto itself: its pieces can give one segment twice.
    static bool repeats(const KoGeCurve3d& made, KoEdgeVisibility visibility,
                        const std::vector<KoProjectedCurve>& curves, std::size_t from) {
        // Only straight segments are compared; other curve types are always kept.
        if (made.type() != KoGe::kLineSeg3d)
            return false;
        const auto& segment = static_cast<const KoGeLineSeg3d&>(made);
        const double tolerance = 1e-9 * std::max(1.0, segment.length());
        for (std::size_t i = from; i < curves.size(); ++i) {
            if (curves[i].visibility != visibility || curves[i].curve->type() != KoGe::kLineSeg3d)
                continue;
            const auto& other = static_cast<const KoGeLineSeg3d&>(*curves[i].curve);
            // Both directions are tried, since the front and back halves of a circle seen edge-on
            // can run along the same segment in opposite senses.
            const bool same = (other.startPoint().distanceTo(segment.startPoint()) <= tolerance &&
                               other.endPoint().distanceTo(segment.endPoint()) <= tolerance) ||
                              (other.startPoint().distanceTo(segment.endPoint()) <= tolerance &&
                               other.endPoint().distanceTo(segment.startPoint()) <= tolerance);
            if (same)
                return true;
        }
        return false;
    }

    Handle(HLRBRep_Algo) mAlgo;
    Handle(HLRBRep_Data) mData;
    const std::vector<KoModelBody>& mBodies;
    const KoViewFrame& mFrame;
};

} // namespace

KoViewProjector::KoViewProjector(const KoViewCamera& camera) : mFrame(camera) {}

// Appends to curves and leaves what they already hold. The pieces are gathered in a local vector
// first, so a failure adds nothing to the caller's list.
Status KoViewProjector::project(const std::vector<KoModelBody>& bodies,
                                std::vector<KoProjectedCurve>& curves, std::string* message) const {
    KoKernelAnswer answer(message);
    if (!mFrame.isValid())
        return answer(Status::kInvalidView, "the camera does not describe a view");
    if (const Status built = answer.bodiesBuilt(bodies); built != Status::kOk)
        return built;
    // No bodies is a valid, empty view, and the algorithm is not run for it.
    if (bodies.empty())
        return answer(Status::kOk);
    std::vector<KoProjectedCurve> result;
    const Status status = koOcctGuarded(Status::kComputationFailed, answer.why(), [&] {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        // The order of adding fixes the shape numbers that ViewReader relies on. The 0 asks for no
        // isoparametric lines.
        for (const KoModelBody& body : bodies)
            algo->Add(body.shape->solid, 0);
        const KoViewCamera& camera = mFrame.camera();
        // The frame's own axes, with the target as origin, make the algorithm look the same way as
        // the frame that later places the curves. The camera's scale plays no part in deciding
        // what hides what.
        algo->Projector(HLRAlgo_Projector(gp_Ax2(koOcctPoint(camera.target),
                                                 koOcctDirection(mFrame.towardsViewer()),
                                                 koOcctDirection(mFrame.right()))));
        // Update prepares the shapes for the projector set above and Hide then works out what is
        // covered, so the three calls and the reading must keep this order.
        algo->Update();
        algo->Hide();
        return ViewReader(algo, bodies, mFrame).read(result, answer.why());
    });
    if (status != Status::kOk)
        return answer(status);
    std::move(result.begin(), result.end(), std::back_inserter(curves));
    return answer(Status::kOk);
}

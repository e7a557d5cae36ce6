// Exact hidden-line views: what hides what, silhouettes of curved faces, the
// kinds of curves, and the model edges and faces every curve carries.

#include "KernelFixtures.h"

#include "geomentobj/KoViewProjector.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using namespace kernel_test;

// Runs one projection over all bodies of the model and hands the curves back by value. The status
// check is an EXPECT, so a failed projection marks the test as failed, with the projector's
// message, and still returns whatever was collected. A caller that indexes into the result needs
// its own check on the size.
std::vector<KoProjectedCurve> projectAll(const KoModelFile& model, const KoViewCamera& camera) {
    std::vector<KoProjectedCurve> curves;
    std::string message;
    EXPECT_EQ(KoViewProjector(camera).project(model.bodies, curves, &message),
              KoKernel::Status::kOk)
        << message;
    return curves;
}

// A set folds the pieces of a split edge into one id. A partly covered edge lands in the result
// for both visibilities, so when the visible and hidden sets of a view share no id, no edge was
// split between them.
std::set<std::int32_t> edgesWith(const std::vector<KoProjectedCurve>& curves,
                                 KoEdgeVisibility visibility) {
    std::set<std::int32_t> ids;
    for (const KoProjectedCurve& c : curves)
        if (c.visibility == visibility)
            ids.insert(c.edgeId);
    return ids;
}

// Finds the first straight curve of the edge, whatever its visibility or kind. The reference
// points into the curves passed in, so they must outlive it: keep them in a named variable, or use
// the result within the same expression.
const KoGeLineSeg3d& segmentOf(const std::vector<KoProjectedCurve>& curves, std::int32_t edgeId) {
    for (const KoProjectedCurve& c : curves)
        if (c.edgeId == edgeId && c.curve->type() == KoGe::kLineSeg3d)
            return static_cast<const KoGeLineSeg3d&>(*c.curve);
    ADD_FAILURE() << "no segment for edge " << edgeId;
    // The failure above does not stop the test, so there must still be an object to refer to; a
    // plain local would be gone on return.
    static const KoGeLineSeg3d none;
    return none;
}

// The x ranges of an edge's segments of one visibility, in x order.
std::vector<std::pair<double, double>> spans(const std::vector<KoProjectedCurve>& curves,
                                             std::uint64_t body, std::int32_t edge,
                                             KoEdgeVisibility visibility) {
    std::vector<std::pair<double, double>> found;
    // The cast below is unchecked, so ask only for edges that project to segments: straight edges,
    // or circles seen edge-on. Silhouettes are skipped because they can carry the id of an edge as
    // well.
    for (const KoProjectedCurve& c : curves)
        if (c.bodyId == body && c.edgeId == edge && c.visibility == visibility &&
            c.kind != KoCurveKind::kSilhouette) {
            const auto& s = static_cast<const KoGeLineSeg3d&>(*c.curve);
            found.emplace_back(std::min(s.startPoint().x, s.endPoint().x),
                               std::max(s.startPoint().x, s.endPoint().x));
        }
    // Pieces may arrive in any order. Sorting lets a test compare the whole list, which also
    // catches a missing or extra piece.
    std::sort(found.begin(), found.end());
    return found;
}

KoViewCamera looking(const KoGePoint3d& eye, const KoGeVector3d& up,
                     const KoGePoint3d& target = {0, 0, 0}) {
    // Scale and centre keep the camera's defaults, and tests that need others set them afterwards.
    // The expected values rely on those defaults leaving lengths unchanged and putting the target
    // at the origin.
    KoViewCamera camera;
    camera.eye = eye;
    camera.target = target;
    camera.up = up;
    return camera;
}

TEST(ViewProjector, CubeAlongThePrincipalDirectionsShowsTheNearFaceAndHidesTheFarOne) {
    struct Case {
        const char* name;
        KoGePoint3d eye;
        KoGeVector3d up;
        std::set<std::int32_t> visible, hidden;
        // One edge whose place in the view is known. The id sets alone would also fit a view
        // turned about its axis; this edge pins the up direction, as in the front view, where top
        // edge 5 must land at height 1.
        std::int32_t edge;
        KoGePoint3d start, end;
    };
    // Edges 1 to 4 bound the bottom face, 5 to 8 the top face, and 9 to 12 are the uprights. From
    // below with y up, the view's right is the model's -x, so the corner (-1, -1, -1) lands at (1,
    // -1).
    const Case cases[] = {
        {"top", {0, 0, 10}, {0, 1, 0}, {5, 6, 7, 8}, {1, 2, 3, 4}, 5, {-1, -1, 0}, {1, -1, 0}},
        {"bottom", {0, 0, -10}, {0, 1, 0}, {1, 2, 3, 4}, {5, 6, 7, 8}, 1, {1, -1, 0}, {-1, -1, 0}},
        {"front", {0, -10, 0}, {0, 0, 1}, {1, 5, 9, 10}, {3, 7, 11, 12}, 5, {-1, 1, 0}, {1, 1, 0}},
        {"back", {0, 10, 0}, {0, 0, 1}, {3, 7, 11, 12}, {1, 5, 9, 10}, 7, {-1, 1, 0}, {1, 1, 0}},
        {"right", {10, 0, 0}, {0, 0, 1}, {2, 6, 10, 11}, {4, 8, 9, 12}, 6, {-1, 1, 0}, {1, 1, 0}},
        {"left", {-10, 0, 0}, {0, 0, 1}, {4, 8, 9, 12}, {2, 6, 10, 11}, 8, {-1, 1, 0}, {1, 1, 0}},
    };
    const KoModelFile cube = modelFromText(kCube);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto curves = projectAll(cube, looking(c.eye, c.up));
        // The four edges seen end-on vanish.
        EXPECT_EQ(curves.size(), 8u);
        EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kVisible), c.visible);
        EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kHidden), c.hidden);
        // The cube reaches from -1 to 1 on each axis, so along a principal direction every corner
        // lands on a corner of the same square. Flat faces have no silhouettes, hence sharp curves
        // with face number 0.
        for (const KoProjectedCurve& curve : curves) {
            EXPECT_EQ(curve.bodyId, 5u);
            EXPECT_EQ(curve.kind, KoCurveKind::kSharp);
            EXPECT_EQ(curve.faceNumber, 0);
            const auto& segment = static_cast<const KoGeLineSeg3d&>(*curve.curve);
            for (const KoGePoint3d& p : {segment.startPoint(), segment.endPoint()}) {
                EXPECT_NEAR(std::fabs(p.x), 1.0, 1e-12);
                EXPECT_NEAR(std::fabs(p.y), 1.0, 1e-12);
                EXPECT_EQ(p.z, 0.0);
            }
        }
        const KoGeLineSeg3d& known = segmentOf(curves, c.edge);
        // A projected segment may run either way along its edge. The test finds out which end is
        // the start, then compares both ends accordingly.
        const bool forward = known.startPoint().distanceTo(c.start) < 1e-9;
        expectNear(forward ? known.startPoint() : known.endPoint(), c.start);
        expectNear(forward ? known.endPoint() : known.startPoint(), c.end);
    }
}

TEST(ViewProjector, IsometricCubeHidesTheThreeEdgesOfTheFarCorner) {
    // The view runs along the cube's diagonal, from (1, 1, 1) to the opposite corner (-1, -1, -1).
    // Edges 1, 4 and 9 meet at that far corner, and the nine others bound the three near faces.
    // Since the sets are disjoint, none of the hidden edges may show a visible piece.
    KoViewCamera camera = looking({10, 10, 10}, {0, 0, 1});
    camera.scale = 2.0;
    camera.center = {100, 50, 0};
    const auto curves = projectAll(modelFromText(kCube), camera);
    EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kVisible),
              (std::set<std::int32_t>{2, 3, 5, 6, 7, 8, 10, 11, 12}));
    EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kHidden), (std::set<std::int32_t>{1, 4, 9}));
    // Vertex 1 lies behind the centre; vertex 2 at right = -sqrt 2, up = -2 / sqrt 6.
    const KoGeLineSeg3d& edge1 = segmentOf(curves, 1);
    // Offsets from the target are multiplied by the scale of 2 before the centre is added: 100 -
    // 2.83 = 97.17 across and 50 - 1.63 = 48.37 up.
    const KoGePoint3d vertex2(100 - 2 * std::sqrt(2.0), 50 - 4 / std::sqrt(6.0), 0);
    const bool forward = edge1.startPoint().distanceTo({100, 50, 0}) < 1e-9;
    expectNear(forward ? edge1.startPoint() : edge1.endPoint(), {100, 50, 0});
    expectNear(forward ? edge1.endPoint() : edge1.startPoint(), vertex2);
}

TEST(ViewProjector, TargetLandsOnTheCentreAndLengthsFollowTheScale) {
    const KoModelFile block = readExample("block.kmodel");
    // The target is not the origin here, so an error in subtracting it would show. The view looks
    // straight down, with right along x and up along y.
    KoViewCamera camera = looking({20, 10, 50}, {0, 1, 0}, {20, 10, 5});
    camera.scale = 0.5;
    camera.center = {100, 200, 3};
    const auto xRange = [](const KoGeLineSeg3d& s) {
        return std::pair{std::min(s.startPoint().x, s.endPoint().x),
                         std::max(s.startPoint().x, s.endPoint().x)};
    };
    // Top edge 5 runs from (0, 0, 10) to (40, 0, 10).
    const auto curves = projectAll(block, camera);
    const KoGeLineSeg3d& top = segmentOf(curves, 5);
    // Relative to the target, x runs from -20 to 20. Halved and moved to the centre, this gives 90
    // to 110. In the same way y = 0 gives 200 - 5 = 195, and z is taken from the centre.
    EXPECT_EQ(xRange(top), (std::pair{90.0, 110.0}));
    EXPECT_NEAR(top.startPoint().y, 195.0, 1e-12);
    EXPECT_EQ(top.startPoint().z, 3.0);
    // Moving the eye along the same line changes nothing; turning the up direction turns the view.
    camera.eye = {20, 10, 7};
    // At height 7 the eye is below the edge, which lies at height 10, yet the edge keeps its
    // range. The eye gives a direction, not a distance or a cutting plane.
    EXPECT_EQ(xRange(segmentOf(projectAll(block, camera), 5)), (std::pair{90.0, 110.0}));
    camera.up = {-1, 0, 0};
    // With up along -x, right becomes +y. The edge at y = 0 is 10 left of the target, giving 100 -
    // 5 = 95, and its end at x = 0 is 20 above the target, giving 200 + 10 = 210. This result is
    // named because the reference taken next points into it.
    const auto turnedCurves = projectAll(block, camera);
    const KoGeLineSeg3d& turned = segmentOf(turnedCurves, 5);
    EXPECT_NEAR(turned.startPoint().x, 95.0, 1e-12);
    EXPECT_NEAR(std::max(turned.startPoint().y, turned.endPoint().y), 210.0, 1e-12);
}

TEST(ViewProjector, InvalidCamerasAndBodiesWithoutASolidAreRefusedAndAppendNothing) {
    const KoModelFile cube = modelFromText(kCube);
    // Each camera below differs from the default in one respect, so each refusal has a single
    // cause. An eye on the target gives no view direction, and an up vector along the view gives
    // no right direction.
    KoViewCamera sameEyeAndTarget;
    sameEyeAndTarget.eye = sameEyeAndTarget.target;
    KoViewCamera upAlongView;
    upAlongView.up = {0, 0, 3};
    KoViewCamera zeroScale;
    zeroScale.scale = 0.0;
    KoViewCamera nanScale;
    nanScale.scale = std::nan("");
    KoViewCamera infiniteEye;
    infiniteEye.eye.x = HUGE_VAL;
    for (const KoViewCamera& camera :
         {sameEyeAndTarget, upAlongView, zeroScale, nanScale, infiniteEye}) {
        std::vector<KoProjectedCurve> curves;
        const KoViewProjector projector(camera);
        EXPECT_FALSE(projector.isValid());
        // An invalid projector can still be asked to project; it answers with a status and leaves
        // the output empty. The message argument may be left out.
        EXPECT_EQ(projector.project(cube.bodies, curves), KoKernel::Status::kInvalidView);
        EXPECT_TRUE(curves.empty());
    }
    // The shape is dropped from a copy, which leaves a body that is listed but has no solid. The
    // default camera must itself be valid, or the status would be about the view and not the body.
    KoModelFile unbuilt = cube;
    unbuilt.bodies[0].shape.reset();
    std::vector<KoProjectedCurve> curves;
    std::string message;
    EXPECT_EQ(KoViewProjector(KoViewCamera()).project(unbuilt.bodies, curves, &message),
              KoKernel::Status::kUnsupported);
    EXPECT_TRUE(curves.empty());
    EXPECT_FALSE(message.empty());
}

// A block behind a block, seen from the front: the far block's edges are
// hidden where the near block covers them and visible where it does not.
TEST(ViewProjector, ABlockInFrontHidesWhatItCoversOfTheBlockBehind) {
    // The numbers after the body id are two opposite corners, not a corner and a size: the near
    // block spans x 10 to 30, y 0 to 5 and z 0 to 10. Both blocks stand on z = 0, so the far
    // block's bottom edge runs exactly along the outline of the near one and must still count as
    // covered.
    const KoModelFile model =
        modelFromText("komodel 1\nkind assembly\n" + boxBody(1, 0, 10, 0, 40, 20, 20) +
                      boxBody(2, 10, 0, 0, 30, 5, 10));
    // Right is x, measured from the target at x = 20. Model x 0, 10, 30 and 40 therefore become
    // -20, -10, 10 and 20 in the spans below, which are compared exactly, without a tolerance.
    const auto curves = projectAll(model, looking({20, -100, 10}, {0, 0, 1}, {20, 10, 10}));
    using Spans = std::vector<std::pair<double, double>>;
    constexpr auto kVisible = KoEdgeVisibility::kVisible;
    constexpr auto kHidden = KoEdgeVisibility::kHidden;
    // The far block's front bottom edge (1) runs behind the near block from x 10 to 30.
    EXPECT_EQ(spans(curves, 1, 1, kVisible), (Spans{{-20, -10}, {10, 20}}));
    EXPECT_EQ(spans(curves, 1, 1, kHidden), (Spans{{-10, 10}}));
    // Its front top edge (5) stands above the near block: all visible.
    EXPECT_EQ(spans(curves, 1, 5, kVisible), (Spans{{-20, 20}}));
    EXPECT_TRUE(spans(curves, 1, 5, kHidden).empty());
    // Its back edges (3, 7) lie behind its own front face.
    EXPECT_TRUE(spans(curves, 1, 7, kVisible).empty());
    EXPECT_EQ(spans(curves, 1, 7, kHidden), (Spans{{-20, 20}}));
    // The near block hides nothing of itself from the front but its back edges.
    EXPECT_EQ(spans(curves, 2, 5, kVisible), (Spans{{-10, 10}}));
    EXPECT_EQ(spans(curves, 2, 7, kHidden), (Spans{{-10, 10}}));
    // The far block's upright front edges (9 at x = 0, 10 at x = 40) are clear of the near block.
    for (const KoProjectedCurve& c : curves) {
        if (c.bodyId == 1 && (c.edgeId == 9 || c.edgeId == 10)) {
            EXPECT_EQ(c.visibility, kVisible);
        }
    }
}

// A cylinder of radius 5 and height 20 on the xy plane.
KoModelFile cylinder(const ScratchFolder& scratch) {
    // The default axis system stands at the origin with z as its main direction, so the end
    // circles lie at z = 0 and z = 20. The shape goes through a file to be read like any other
    // model.
    return readModel(
        scratch.writeBrep("cylinder.brep", BRepPrimAPI_MakeCylinder(gp_Ax2(), 5.0, 20.0).Shape()));
}

// Relies on the model storing a zero-length normal for a face that is not flat. Face numbers count
// from 1, so index 0 is returned as 1. The first curved face is taken, and a cylinder has just
// one.
std::int32_t lateralFace(const KoModelBody& body) {
    for (std::size_t i = 0; i < body.faces.size(); ++i)
        if (body.faces[i].normal.length() == 0.0)
            return static_cast<std::int32_t>(i + 1);
    ADD_FAILURE() << "no curved face";
    return 0;
}

TEST(ViewProjector, ACylinderSeenFromTheSideShowsItsSilhouettes) {
    const ScratchFolder scratch;
    const KoModelFile model = cylinder(scratch);
    const std::int32_t face = lateralFace(model.bodies[0]);
    const auto curves = projectAll(model, looking({0, -100, 10}, {0, 0, 1}, {0, 0, 10}));
    std::vector<double> silhouettes;
    for (const KoProjectedCurve& c : curves) {
        if (c.kind != KoCurveKind::kSilhouette)
            continue;
        EXPECT_EQ(c.visibility, KoEdgeVisibility::kVisible);
        EXPECT_EQ(c.faceNumber, face);
        // An ASSERT, because the cast after it is valid for a segment alone.
        ASSERT_EQ(c.curve->type(), KoGe::kLineSeg3d);
        const auto& s = static_cast<const KoGeLineSeg3d&>(*c.curve);
        EXPECT_NEAR(s.startPoint().x, s.endPoint().x, 1e-9);
        EXPECT_NEAR(std::fabs(s.startPoint().y - s.endPoint().y), 20.0, 1e-9);
        // Rounding to six decimals lets the list be compared exactly: 4.9999999996 becomes 5.
        silhouettes.push_back(std::round(s.startPoint().x * 1e6) / 1e6);
    }
    std::sort(silhouettes.begin(), silhouettes.end());
    // The cylinder's seam runs at x = 5, y = 0, right on the right-hand silhouette. Exactly two
    // entries mean that this line is not reported twice as a silhouette.
    EXPECT_EQ(silhouettes, (std::vector<double>{-5, 5}));
    // The end circles are seen edge-on: segments across the full width.
    for (const KoProjectedCurve& c : curves)
        if (c.kind == KoCurveKind::kSharp) {
            ASSERT_EQ(c.curve->type(), KoGe::kLineSeg3d);
            const auto& s = static_cast<const KoGeLineSeg3d&>(*c.curve);
            // Twice the radius of 5. A sharp curve along the seam would have no width and fail
            // here.
            EXPECT_NEAR(std::fabs(s.startPoint().x - s.endPoint().x), 10.0, 1e-9);
        }
}

TEST(ViewProjector, ACylinderSeenFromItsEndIsItsCircle) {
    const ScratchFolder scratch;
    const KoModelFile model = cylinder(scratch);
    // Looking down the axis turns the side face and its seam edge-on, which leaves the two end
    // circles, both projected to the same place. The scale of 2 turns radius 5 into 10.
    KoViewCamera camera = looking({0, 0, 100}, {0, 1, 0});
    camera.scale = 2.0;
    camera.center = {50, 60, 0};
    const auto curves = projectAll(model, camera);
    ASSERT_EQ(curves.size(), 2u) << "the top circle over the bottom one, no silhouette";
    std::set<KoEdgeVisibility> seen;
    for (const KoProjectedCurve& c : curves) {
        seen.insert(c.visibility);
        EXPECT_EQ(c.kind, KoCurveKind::kSharp);
        ASSERT_EQ(c.curve->type(), KoGe::kCircArc3d);
        const auto& circle = static_cast<const KoGeCircArc3d&>(*c.curve);
        expectNear(circle.center(), {50, 60, 0});
        EXPECT_NEAR(circle.radius(), 10.0, 1e-9);
        EXPECT_TRUE(circle.isClosed());
        const KoModelEdge* edge = model.bodies[0].findEdge(c.edgeId);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->shape, KoModelEdgeShape::kArc);
        // Compares two yes-or-no answers: the circle at height 20 must be the visible one and the
        // other must be hidden. The edge id leads back to the model edge, whose unprojected centre
        // tells the two circles apart.
        EXPECT_EQ(edge->arcCenter.z == 20.0, c.visibility == KoEdgeVisibility::kVisible);
    }
    EXPECT_EQ(seen.size(), 2u);
}

// Every curve of the bracket's views names a model edge of its kind, or its
// face for a silhouette across it; the base's hole rims are hidden from the
// front, at the hole's place.
TEST(ViewProjector, BracketCurvesTraceBackToItsEdgesAndFaces) {
    const KoModelFile bracket = readExample("lbracket.kmodel");
    const KoModelBody& body = bracket.bodies[0];
    const std::pair<KoGePoint3d, KoGeVector3d> views[] = {{{30, -100, 20}, {0, 0, 1}},
                                                          {{130, -80, 120}, {0, 0, 1}},
                                                          {{30, 20, 200}, {0, 1, 0}},
                                                          {{-100, 20, 20}, {0, 0, 1}}};
    for (const auto& [eye, up] : views) {
        SCOPED_TRACE(eye.x);
        const auto curves = projectAll(bracket, looking(eye, up, {30, 20, 20}));
        ASSERT_FALSE(curves.empty());
        for (const KoProjectedCurve& c : curves) {
            EXPECT_EQ(c.bodyId, 7u);
            if (c.kind == KoCurveKind::kSilhouette) {
                // These bounds are ASSERTs because the face number is used as an index right after
                // them. It counts from 1, hence the subtraction.
                ASSERT_GE(c.faceNumber, 1);
                ASSERT_LE(c.faceNumber, static_cast<std::int32_t>(body.faces.size()));
                EXPECT_EQ(body.faces[c.faceNumber - 1].normal.length(), 0.0) << "a curved face";
                // Edge id 0 means that the silhouette crosses the face without following a model
                // edge. Any other id has to exist in the body.
                if (c.edgeId != 0) {
                    EXPECT_NE(body.findEdge(c.edgeId), nullptr);
                }
            } else {
                EXPECT_NE(body.findEdge(c.edgeId), nullptr) << c.edgeId;
                EXPECT_EQ(c.faceNumber, 0);
            }
        }
    }
    const auto front = projectAll(bracket, looking({30, -100, 20}, {0, 0, 1}, {30, 20, 20}));
    for (const std::int32_t rim : {18, 25}) {
        SCOPED_TRACE(rim);
        using Spans = std::vector<std::pair<double, double>>;
        // With the target at x = 30, the span from -1 to 11 stands for model x 29 to 41, a hole 12
        // wide centred on x = 35. The rims are circles seen edge-on, so they arrive as segments.
        EXPECT_EQ(spans(front, 7, rim, KoEdgeVisibility::kHidden), (Spans{{-1, 11}}));
        EXPECT_TRUE(spans(front, 7, rim, KoEdgeVisibility::kVisible).empty());
    }
    // The inner corner's fillet meets the plates tangentially: smooth edges in an oblique view.
    const auto oblique = projectAll(bracket, looking({130, -80, 120}, {0, 0, 1}, {30, 20, 20}));
    EXPECT_TRUE(std::any_of(oblique.begin(), oblique.end(), [](const KoProjectedCurve& c) {
        return c.kind == KoCurveKind::kSmooth;
    }));
}

// A prism over a spline: the spline edges come out as one NURBS curve each.
TEST(ViewProjector, ASplineEdgeStaysOneCurve) {
    const Handle(Geom_BSplineCurve) spline =
        cubicSpline({{0, 0, 0}, {3, 6, 0}, {7, 6, 0}, {10, 0, 0}});
    const TopoDS_Wire profile =
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(spline),
                                BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(0, 0, 0)));
    const TopoDS_Shape prism =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(profile), gp_Vec(0, 0, 4)).Shape();
    const ScratchFolder scratch;
    const KoModelFile model = readModel(scratch.writeBrep("prism.brep", prism));
    // From straight above, the upright edges vanish and the closing lines stay segments, so the
    // NURBS curves left to count come from the two spline edges.
    const auto curves = projectAll(model, looking({5, 2, 50}, {0, 1, 0}, {5, 2, 0}));
    std::map<std::int32_t, int> splinePieces;
    for (const KoProjectedCurve& c : curves)
        if (c.curve->type() == KoGe::kNurbCurve3d) {
            ++splinePieces[c.edgeId];
            const auto& nurbs = static_cast<const KoGeNurbCurve3d&>(*c.curve);
            // A parallel projection maps control points one by one, so a cubic with four of them
            // keeps both its degree and their number. An approximated or split curve would not be
            // expected to.
            EXPECT_EQ(nurbs.degree(), 3);
            EXPECT_EQ(nurbs.controlPoints().size(), 4u);
        }
    // The top spline visible, the bottom one hidden under it: one curve each.
    ASSERT_EQ(splinePieces.size(), 2u);
    for (const auto& [edge, pieces] : splinePieces)
        EXPECT_EQ(pieces, 1) << edge;
}

TEST(ViewProjector, TheSameViewGivesTheSameCurves) {
    const KoModelFile bracket = readExample("lbracket.kmodel");
    const KoViewCamera camera = looking({130, -80, 120}, {0, 0, 1}, {30, 20, 20});
    const auto a = projectAll(bracket, camera);
    const auto b = projectAll(bracket, camera);
    ASSERT_EQ(a.size(), b.size());
    // Comparing by index makes the order of the curves part of the promise, not just their
    // content. The size check above keeps the index within both lists.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].edgeId, b[i].edgeId);
        EXPECT_EQ(a[i].visibility, b[i].visibility);
        EXPECT_TRUE(sameCurve(*a[i].curve, *b[i].curve)) << i;
    }
}

} // namespace

#include "KernelFixtures.h"

#include "geomentobj/KoViewProjector.h"
#include "koge/KoGeLineSeg3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>

namespace {

using namespace kernel_test;

std::vector<KoProjectedCurve> projectAll(const KoModelFile& model, const KoViewCamera& camera) {
    std::vector<KoProjectedCurve> curves;
    EXPECT_EQ(KoViewProjector(camera).project(model.bodies, curves), KoKernel::Status::kOk);
    return curves;
}

std::set<std::int32_t> edgesWith(const std::vector<KoProjectedCurve>& curves,
                                 KoEdgeVisibility visibility) {
    std::set<std::int32_t> ids;
    for (const KoProjectedCurve& c : curves)
        if (c.visibility == visibility)
            ids.insert(c.edgeId);
    return ids;
}

const KoGeLineSeg3d& segmentOf(const std::vector<KoProjectedCurve>& curves, std::int32_t edgeId) {
    for (const KoProjectedCurve& c : curves)
        if (c.edgeId == edgeId && c.curve->type() == KoGe::kLineSeg3d)
            return static_cast<const KoGeLineSeg3d&>(*c.curve);
    ADD_FAILURE() << "no segment for edge " << edgeId;
    static const KoGeLineSeg3d none;
    return none;
}

TEST(ViewProjector, CubeAlongThePrincipalDirectionsShowsTheNearFaceAndHidesTheFarOne) {
    struct Case {
        const char* name;
        KoGePoint3d eye;
        KoGeVector3d up;
        std::set<std::int32_t> visible, hidden;
        std::int32_t edge;
        KoGePoint3d start, end;
    };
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
        KoViewCamera camera;
        camera.eye = c.eye;
        camera.up = c.up;
        const auto curves = projectAll(cube, camera);
        // The four edges seen end-on vanish.
        EXPECT_EQ(curves.size(), 8u);
        EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kVisible), c.visible);
        EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kHidden), c.hidden);
        for (const KoProjectedCurve& curve : curves) {
            EXPECT_EQ(curve.bodyId, 5u);
            const auto& segment = static_cast<const KoGeLineSeg3d&>(*curve.curve);
            for (const KoGePoint3d& p : {segment.startPoint(), segment.endPoint()}) {
                EXPECT_DOUBLE_EQ(std::fabs(p.x), 1.0);
                EXPECT_DOUBLE_EQ(std::fabs(p.y), 1.0);
                EXPECT_EQ(p.z, 0.0);
            }
        }
        const KoGeLineSeg3d& known = segmentOf(curves, c.edge);
        expectNear(known.startPoint(), c.start);
        expectNear(known.endPoint(), c.end);
    }
}

TEST(ViewProjector, IsometricCubeHidesTheThreeEdgesOfTheFarCorner) {
    KoViewCamera camera;
    camera.eye = {10, 10, 10};
    camera.up = {0, 0, 1};
    camera.scale = 2.0;
    camera.center = {100, 50, 0};
    const auto curves = projectAll(modelFromText(kCube), camera);
    EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kVisible),
              (std::set<std::int32_t>{2, 3, 5, 6, 7, 8, 10, 11, 12}));
    EXPECT_EQ(edgesWith(curves, KoEdgeVisibility::kHidden), (std::set<std::int32_t>{1, 4, 9}));
    // Vertex 1 lies behind the centre; vertex 2 at right = -sqrt 2, up = -2 / sqrt 6.
    const KoGeLineSeg3d& edge1 = segmentOf(curves, 1);
    expectNear(edge1.startPoint(), {100, 50, 0});
    expectNear(edge1.endPoint(), {100 - 2 * std::sqrt(2.0), 50 - 4 / std::sqrt(6.0), 0});
}

TEST(ViewProjector, TargetLandsOnTheCentreAndLengthsFollowTheScale) {
    KoModelFile block;
    ASSERT_TRUE(KoModelFileReader::readFile(std::filesystem::path(__FILE__).parent_path() /
                                                "../../../examples/models/block.kmodel",
                                            block)
                    .ok());
    KoViewCamera camera;
    camera.target = {20, 10, 5};
    camera.eye = {20, 10, 50};
    camera.scale = 0.5;
    camera.center = {100, 200, 3};
    const auto curves = projectAll(block, camera);
    // Top edge 5 runs from (0, 0, 10) to (40, 0, 10).
    expectNear(segmentOf(curves, 5).startPoint(), {90, 195, 3});
    expectNear(segmentOf(curves, 5).endPoint(), {110, 195, 3});
    // Moving the eye along the same line changes nothing; turning the up direction turns the view.
    camera.eye = {20, 10, 7};
    expectNear(segmentOf(projectAll(block, camera), 5).endPoint(), {110, 195, 3});
    camera.up = {-1, 0, 0};
    expectNear(segmentOf(projectAll(block, camera), 5).endPoint(), {95, 190, 3});
}

TEST(ViewProjector, InvalidCamerasAreRefusedAndAppendNothing) {
    const KoModelFile cube = modelFromText(kCube);
    KoViewCamera sameEyeAndTarget;
    sameEyeAndTarget.eye = sameEyeAndTarget.target;
    KoViewCamera upAlongView;
    upAlongView.up = {0, 0, 3};
    KoViewCamera zeroScale;
    zeroScale.scale = 0.0;
    KoViewCamera nanScale;
    nanScale.scale = std::nan("");
    for (const KoViewCamera& camera : {sameEyeAndTarget, upAlongView, zeroScale, nanScale}) {
        std::vector<KoProjectedCurve> curves;
        const KoViewProjector projector(camera);
        EXPECT_FALSE(projector.isValid());
        EXPECT_EQ(projector.project(cube.bodies, curves), KoKernel::Status::kInvalidView);
        EXPECT_TRUE(curves.empty());
    }
}

// One arc with no face (so visible) in the plane z = 0 around (1, 2, 0),
// radius 3, counter-clockwise from 'from' to 'to' degrees.
KoModelFile arcModel(int from, int to) {
    const auto at = [](int degrees) {
        const double t = degrees * std::numbers::pi / 180.0;
        char text[80];
        std::snprintf(text, sizeof text, "%.17g %.17g 0", 1 + 3 * std::cos(t), 2 + 3 * std::sin(t));
        return std::string(text);
    };
    std::string text = "komodel 1\nkind part\nbody 3\nvertex 1 " + at(from) + "\n";
    if (from % 360 == to % 360)
        return modelFromText(text + "arc 4 1 1 1 2 0 0 0 1\nend\n");
    return modelFromText(text + "vertex 2 " + at(to) + "\narc 4 1 2 1 2 0 0 0 1\nend\n");
}

TEST(ViewProjector, ArcsSeenEdgeOnBecomeTheSegmentTheyCover) {
    struct Case {
        int from, to;
        double low, high;
    };
    const Case cases[] = {
        {0, 90, 1.0, 4.0},
        {-45, 45, 1.0 + 3.0 * std::sqrt(0.5), 4.0}, // the extreme lies inside the arc
        {0, 360, -2.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        KoViewCamera camera;
        camera.eye = {0, -10, 0};
        camera.up = {0, 0, 1};
        const auto curves = projectAll(arcModel(c.from, c.to), camera);
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(curves[0].visibility, KoEdgeVisibility::kVisible);
        EXPECT_EQ(curves[0].edgeId, 4);
        ASSERT_EQ(curves[0].curve->type(), KoGe::kLineSeg3d);
        const auto& segment = static_cast<const KoGeLineSeg3d&>(*curves[0].curve);
        EXPECT_NEAR(std::min(segment.startPoint().x, segment.endPoint().x), c.low, 1e-5);
        EXPECT_NEAR(std::max(segment.startPoint().x, segment.endPoint().x), c.high, 1e-5);
        EXPECT_NEAR(segment.startPoint().y, 0.0, 1e-12);
        EXPECT_NEAR(segment.endPoint().y, 0.0, 1e-12);
    }
}

// Facing, from behind and oblique: the view curve runs through the projected
// start, middle and end of the model arc, counter-clockwise about +z.
TEST(ViewProjector, ArcsFacingOrObliqueFollowTheProjectedModelArc) {
    struct Case {
        const char* name;
        KoGePoint3d eye;
        KoGe::EntityId kind;
        double majorRadius, minorRadius;
    };
    const double tilt = std::numbers::pi / 3; // 60 degrees off the arc's normal
    const Case cases[] = {
        {"facing", {0, 0, 10}, KoGe::kCircArc3d, 6.0, 6.0},
        {"from behind", {0, 0, -10}, KoGe::kCircArc3d, 6.0, 6.0},
        {"oblique", {0, -10 * std::sin(tilt), 10 * std::cos(tilt)}, KoGe::kEllipArc3d, 6.0, 3.0},
        {"oblique from behind",
         {0, 10 * std::sin(tilt), -10 * std::cos(tilt)},
         KoGe::kEllipArc3d,
         6.0,
         3.0},
    };
    const KoModelFile model = arcModel(30, 150);
    const KoModelBody& body = model.bodies[0];
    const auto modelArc = body.edgeCurve(body.edges[0]);
    const auto& arc3d = static_cast<const KoGeCircArc3d&>(*modelArc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoViewCamera camera;
        camera.eye = c.eye;
        camera.up = {0, 1, 0};
        camera.scale = 2.0;
        camera.center = {10, 20, 0};
        const KoViewProjector projector(camera);
        std::vector<KoProjectedCurve> curves;
        ASSERT_EQ(projector.project(model.bodies, curves), KoKernel::Status::kOk);
        ASSERT_EQ(curves.size(), 1u);
        ASSERT_EQ(curves[0].curve->type(), c.kind);
        const KoGePoint3d first = projector.toView(pointAt(arc3d, arc3d.startAngle()));
        const KoGePoint3d middle = projector.toView(pointAt(arc3d, arc3d.endAngle() / 2));
        const KoGePoint3d last = projector.toView(pointAt(arc3d, arc3d.endAngle()));
        double start = 0, end = 0;
        const auto check = [&](const auto& arc, double major, double minor) {
            EXPECT_NEAR(major, c.majorRadius, 1e-9);
            EXPECT_NEAR(minor, c.minorRadius, 1e-9);
            start = arc.startAngle();
            end = arc.endAngle();
            EXPECT_NEAR(end - start, 2 * std::numbers::pi / 3, 1e-9);
            expectNear(pointAt(arc, (start + end) / 2), middle);
            // Seen from behind, the ends swap.
            const KoGePoint3d a = pointAt(arc, start), b = pointAt(arc, end);
            const bool swapped = a.distanceTo(last) < a.distanceTo(first);
            expectNear(a, swapped ? last : first);
            expectNear(b, swapped ? first : last);
            EXPECT_EQ(swapped, c.eye.z < 0);
        };
        if (c.kind == KoGe::kCircArc3d) {
            const auto& arc = static_cast<const KoGeCircArc3d&>(*curves[0].curve);
            EXPECT_EQ(arc.normal(), KoGeVector3d::kZAxis);
            check(arc, arc.radius(), arc.radius());
        } else {
            const auto& arc = static_cast<const KoGeEllipArc3d&>(*curves[0].curve);
            EXPECT_GT(arc.majorAxis().crossProduct(arc.minorAxis()).z, 0.0);
            check(arc, arc.majorRadius(), arc.minorRadius());
        }
        EXPECT_GE(start, 0.0);
        EXPECT_LT(start, 2 * std::numbers::pi);
    }
}

TEST(ViewProjector, BracketHoleSeenFromAboveIsAVisibleTopCircleAndAHiddenBottomCircle) {
    KoModelFile bracket;
    ASSERT_TRUE(KoModelFileReader::readFile(std::filesystem::path(__FILE__).parent_path() /
                                                "../../../examples/models/lbracket.kmodel",
                                            bracket)
                    .ok());
    KoViewCamera camera;
    camera.target = {30, 20, 0};
    camera.eye = {30, 20, 100};
    const auto curves = projectAll(bracket, camera);
    std::map<std::int32_t, const KoProjectedCurve*> byEdge;
    for (const KoProjectedCurve& c : curves)
        byEdge[c.edgeId] = &c;
    ASSERT_TRUE(byEdge.count(19) && byEdge.count(20));
    EXPECT_EQ(byEdge[19]->visibility, KoEdgeVisibility::kVisible);
    EXPECT_EQ(byEdge[20]->visibility, KoEdgeVisibility::kHidden);
    const auto& top = static_cast<const KoGeCircArc3d&>(*byEdge[19]->curve);
    expectNear(top.center(), {5, 0, 0});
    EXPECT_NEAR(top.radius(), 6.0, 1e-12);
    EXPECT_TRUE(top.isClosed());
}

} // namespace

// Plane cuts of bodies with their section faces, and view curves clipped by
// a circle or a rectangle, as section and detail views need them.

#include "KernelFixtures.h"

#include "geomentobj/KoBodyCutter.h"
#include "geomentobj/KoCurveClipper.h"
#include "geomentobj/KoViewProjector.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace kernel_test;

// Covers two steps a section or detail view is built from. KoBodyCutter cuts solids by a plane and
// reports the new faces, and the cut bodies can go on to KoViewProjector like others.
// KoCurveClipper then works on projected curves, keeping what lies inside a KoViewFence. Both
// answer a status and, when they refuse their input, leave the caller's output as it was; the
// tests reuse one output object to see this.
constexpr double kPi = std::numbers::pi;

// The bracket cut by the plane x = 35 through its base's hole, keeping x < 35:
// the base's section is 40 x 8 less the hole's 12 x 8, in two faces of 14 x 8.
TEST(BodyCutter, BracketCutThroughItsHoleHasTwoSectionFaces) {
    const KoModelFile bracket = readExample("lbracket.kmodel");
    KoCutResult cut;
    std::string message;
    // The direction points to the side that is kept. With (-1, 0, 0) that is x < 35, so the
    // section faces look the opposite way, along +x.
    ASSERT_EQ(KoBodyCutter::cutByPlane(bracket.bodies, {35, 0, 0}, {-1, 0, 0}, cut, &message),
              KoKernel::Status::kOk)
        << message;
    ASSERT_EQ(cut.bodies.size(), 1u);
    const KoModelBody& body = cut.bodies[0];
    EXPECT_EQ(body.id, 7u);
    ASSERT_EQ(cut.sections.size(), 2u);
    double total = 0.0;
    for (const KoSectionFace& section : cut.sections) {
        EXPECT_EQ(section.bodyId, 7u);
        // The hole takes 12 of the 40 across, leaving (40 - 12) / 2 = 14 on either side of it.
        EXPECT_NEAR(section.area, 14.0 * 8.0, 1e-6);
        total += section.area;
        EXPECT_TRUE(section.normal.isEqualTo(KoGeVector3d(1, 0, 0))) << "towards the cut-away side";
        // Face numbers count from 1, and the range is asserted first because the number, less one,
        // indexes the body's faces next.
        ASSERT_GE(section.faceNumber, 1);
        ASSERT_LE(section.faceNumber, static_cast<std::int32_t>(body.faces.size()));
        EXPECT_TRUE(body.faces[section.faceNumber - 1].normal.isEqualTo(section.normal));
        // The hole runs through the whole thickness, so it parts the section in two and leaves no
        // inner loop in either face.
        ASSERT_EQ(section.loops.size(), 1u);
        for (const auto& edge : section.loops[0]) {
            // Every boundary curve lies in the plane x = 35.
            ASSERT_EQ(edge->type(), KoGe::kLineSeg3d);
            const auto& s = static_cast<const KoGeLineSeg3d&>(*edge);
            EXPECT_NEAR(s.startPoint().x, 35.0, 1e-9);
            EXPECT_NEAR(s.endPoint().x, 35.0, 1e-9);
        }
    }
    EXPECT_NEAR(total, 40.0 * 8.0 - 12.0 * 8.0, 1e-6);

    // What the cut left of the model keeps its ids: the upright's hole rims
    // whole, the base's hole rims as halves; new edges are numbered on.
    const KoModelBody& before = bracket.bodies[0];
    // The plane misses these rims. A whole circle is an edge that starts and ends at the same
    // vertex.
    for (const std::int32_t rim : {11, 21}) {
        const KoModelEdge* whole = body.findEdge(rim);
        ASSERT_NE(whole, nullptr) << rim;
        EXPECT_EQ(whole->shape, KoModelEdgeShape::kArc);
        EXPECT_EQ(whole->startVertex, whole->endVertex);
        EXPECT_EQ(whole->arcCenter, before.findEdge(rim)->arcCenter);
    }
    // The plane goes through these rims. What is left is still an arc under its old id, but now
    // runs between two different vertices.
    for (const std::int32_t rim : {18, 25}) {
        const KoModelEdge* half = body.findEdge(rim);
        ASSERT_NE(half, nullptr) << rim;
        EXPECT_EQ(half->shape, KoModelEdgeShape::kArc);
        EXPECT_NE(half->startVertex, half->endVertex);
    }
    // An id the bracket did not have must lie above 27, so a new edge cannot pass for one of the
    // model's.
    for (const KoModelEdge& edge : body.edges)
        EXPECT_TRUE(before.findEdge(edge.id) || edge.id > 27) << edge.id;

    // Seen from the cut-away side, the section faces' boundaries are visible.
    KoViewCamera camera;
    // Looks along -x from beyond the plane, straight at the section faces.
    camera.eye = {100, 20, 20};
    camera.target = {30, 20, 20};
    camera.up = {0, 0, 1};
    std::vector<KoProjectedCurve> curves;
    ASSERT_EQ(KoViewProjector(camera).project(cut.bodies, curves), KoKernel::Status::kOk);
    const KoSectionFace& first = cut.sections[0];
    // Counts the visible pieces of edges made by the cut. Both sections add to the count and one
    // edge may arrive in several pieces, so the first section's loop is only a lower bound.
    std::size_t visibleAtSection = 0;
    for (const KoProjectedCurve& c : curves)
        if (c.visibility == KoEdgeVisibility::kVisible && c.edgeId > 27)
            ++visibleAtSection;
    EXPECT_GE(visibleAtSection, first.loops[0].size());
}

TEST(BodyCutter, APlaneBesideABodyKeepsItWholeOrTakesItAway) {
    const KoModelFile block = readExample("block.kmodel"); // 40 x 20 x 10 at the origin
    KoCutResult cut;
    // The block ends at z = 10, well below the plane at z = 50. Keeping the lower side keeps all
    // of it, with no section face and with its edge ids in the same order.
    ASSERT_EQ(KoBodyCutter::cutByPlane(block.bodies, {0, 0, 50}, {0, 0, -1}, cut),
              KoKernel::Status::kOk);
    ASSERT_EQ(cut.bodies.size(), 1u);
    EXPECT_TRUE(cut.sections.empty());
    ASSERT_EQ(cut.bodies[0].edges.size(), block.bodies[0].edges.size());
    for (std::size_t i = 0; i < block.bodies[0].edges.size(); ++i)
        EXPECT_EQ(cut.bodies[0].edges[i].id, block.bodies[0].edges[i].id);
    // The same plane with its direction turned keeps the empty side. That is a success with
    // nothing left, and the body from the call before must be gone from the reused result.
    ASSERT_EQ(KoBodyCutter::cutByPlane(block.bodies, {0, 0, 50}, {0, 0, 1}, cut),
              KoKernel::Status::kOk);
    EXPECT_TRUE(cut.bodies.empty());
    EXPECT_TRUE(cut.sections.empty());
}

TEST(BodyCutter, ABadPlaneOrAnUnbuiltBodyIsRefusedAndTheResultKept) {
    KoModelFile block = readExample("block.kmodel");
    KoCutResult cut;
    // A good cut comes first so that there is a result to lose: halfway up, the section is 40 * 20
    // = 800.
    ASSERT_EQ(KoBodyCutter::cutByPlane(block.bodies, {0, 0, 5}, {0, 0, 1}, cut),
              KoKernel::Status::kOk);
    ASSERT_EQ(cut.sections.size(), 1u);
    EXPECT_NEAR(cut.sections[0].area, 800.0, 1e-6);
    // A direction of zero length sets no plane, and neither does a point with a NaN coordinate
    // below.
    EXPECT_EQ(KoBodyCutter::cutByPlane(block.bodies, {0, 0, 5}, {0, 0, 0}, cut),
              KoKernel::Status::kInvalidView);
    EXPECT_EQ(KoBodyCutter::cutByPlane(block.bodies, {std::nan(""), 0, 5}, {0, 0, 1}, cut),
              KoKernel::Status::kInvalidView);
    // From here the plane is good and the body is not: it has lost its shape, so the status
    // changes to kUnsupported.
    block.bodies[0].shape.reset();
    EXPECT_EQ(KoBodyCutter::cutByPlane(block.bodies, {0, 0, 5}, {0, 0, 1}, cut),
              KoKernel::Status::kUnsupported);
    EXPECT_EQ(cut.sections.size(), 1u) << "the earlier result stays";
}

// Wraps a bare curve with fixed attributes and takes ownership of it. The values are recognisable
// so that the tests can see them carried over to the clipped pieces.
KoProjectedCurve viewCurve(std::unique_ptr<KoGeCurve3d> curve) {
    return {KoEdgeVisibility::kHidden, KoCurveKind::kSmooth, 3, 17, 0, std::move(curve)};
}

// Clipping by the circle of radius 10 around (0, 0).
TEST(CurveClipper, ACircleKeepsWhatLiesInsideIt) {
    const KoViewFence fence = KoViewFence::circle({0, 0}, 10.0);
    std::vector<KoProjectedCurve> curves;
    // At y = 6 the circle of radius 10 is crossed at x = -8 and x = 8, since 10 * 10 - 6 * 6 = 64.
    curves.push_back(
        viewCurve(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(-20, 6, 4), KoGePoint3d(20, 6, 4))));
    curves.push_back(
        viewCurve(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(-2, -2, 4), KoGePoint3d(3, 1, 4))));
    // Wholly outside, so it leaves nothing behind: four curves go in and three come out.
    curves.push_back(
        viewCurve(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(20, 20, 4), KoGePoint3d(30, 20, 4))));
    // A circle of radius 10 around (10, 0): the fence cuts it at 120 and 240 degrees.
    curves.push_back(viewCurve(std::make_unique<KoGeCircArc3d>(
        KoGePoint3d(10, 0, 4), KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 10.0, 0.0, 2 * kPi)));
    std::vector<KoProjectedCurve> inside;
    ASSERT_EQ(KoCurveClipper::clip(curves, fence, inside), KoKernel::Status::kOk);
    ASSERT_EQ(inside.size(), 3u);
    // A clipped piece is still the same edge of the same body, so it must keep its source's
    // attributes.
    for (const KoProjectedCurve& c : inside) {
        EXPECT_EQ(c.visibility, KoEdgeVisibility::kHidden);
        EXPECT_EQ(c.kind, KoCurveKind::kSmooth);
        EXPECT_EQ(c.bodyId, 3u);
        EXPECT_EQ(c.edgeId, 17);
    }
    const auto& chord = static_cast<const KoGeLineSeg3d&>(*inside[0].curve);
    expectNear(chord.startPoint(), {-8, 6, 4});
    expectNear(chord.endPoint(), {8, 6, 4});
    EXPECT_TRUE(sameCurve(*inside[1].curve, *curves[1].curve)) << "all inside: unchanged";
    ASSERT_EQ(inside[2].curve->type(), KoGe::kCircArc3d);
    const auto& arc = static_cast<const KoGeCircArc3d&>(*inside[2].curve);
    // The circles cross where 10 + 10 cos a = 5, so cos a = -0.5 and a is 120 or 240 degrees. The
    // part between them passes through the fence's centre at 180.
    EXPECT_NEAR(arc.startAngle(), 2 * kPi / 3, 1e-9);
    EXPECT_NEAR(arc.endAngle(), 4 * kPi / 3, 1e-9);
    EXPECT_NEAR(arc.radius(), 10.0, 1e-12);
}

// Clipping by the rectangle from (0, 0) to (10, 5): a circle crossing it
// twice keeps one arc, across its start; a spline and a polyline keep their kind.
TEST(CurveClipper, ARectangleKeepsWhatLiesInsideIt) {
    // The corners are given upper right first, so the fence has to sort them itself.
    const KoViewFence fence = KoViewFence::rectangle({10, 5}, {0, 0});
    std::vector<KoProjectedCurve> curves;
    // A circle of radius 2 around (10, 2.5), starting inside the rectangle.
    curves.push_back(viewCurve(std::make_unique<KoGeCircArc3d>(
        KoGePoint3d(10, 2.5, 0), KoGeVector3d::kZAxis, KoGeVector3d(-1, 0, 0), 2.0, 0.0, 2 * kPi)));
    // The poles are evenly spaced, so x = -5 + 20 t along y = 1. The curve enters at t = 0.25 and
    // leaves at t = 0.75.
    curves.push_back(viewCurve(std::make_unique<KoGeNurbCurve3d>(
        2, std::vector<double>{0, 0, 0, 1, 1, 1},
        std::vector<KoGePoint3d>{{-5, 1, 0}, {5, 1, 0}, {15, 1, 0}})));
    // Enters through the left side at (0, 2), turns at (4, 2) and leaves through the top at (4,
    // 5), so the clipped polyline again has three points.
    curves.push_back(viewCurve(std::make_unique<KoGePolyline3d>(
        std::vector<KoGePoint3d>{{-4, 2, 0}, {4, 2, 0}, {4, 9, 0}})));
    // An ellipse around the rectangle, touching nothing.
    curves.push_back(viewCurve(std::make_unique<KoGeEllipArc3d>(
        KoGePoint3d(5, 2.5, 0), KoGeVector3d::kXAxis, KoGeVector3d::kYAxis, 20.0, 10.0)));
    std::vector<KoProjectedCurve> inside;
    ASSERT_EQ(KoCurveClipper::clip(curves, fence, inside), KoKernel::Status::kOk);
    ASSERT_EQ(inside.size(), 3u);
    const auto& arc = static_cast<const KoGeCircArc3d&>(*inside[0].curve);
    // The side x = 10 cuts this circle at 90 and 270 degrees, while its start at (8, 2.5) lies
    // inside. The two quarters that meet there must come back as one arc of 180 degrees with that
    // point in its middle.
    EXPECT_NEAR(arc.endAngle() - arc.startAngle(), kPi, 1e-9) << "the half left of x = 10";
    expectNear(pointAt(arc, (arc.startAngle() + arc.endAngle()) / 2), {8, 2.5, 0});
    ASSERT_EQ(inside[1].curve->type(), KoGe::kNurbCurve3d);
    const auto& spline = static_cast<const KoGeNurbCurve3d&>(*inside[1].curve);
    // The end poles lie on the curve, so they show where it was cut.
    expectNear(spline.controlPoints().front(), {0, 1, 0});
    expectNear(spline.controlPoints().back(), {10, 1, 0});
    ASSERT_EQ(inside[2].curve->type(), KoGe::kPolyline3d);
    const auto& polyline = static_cast<const KoGePolyline3d&>(*inside[2].curve);
    ASSERT_EQ(polyline.points().size(), 3u);
    expectNear(polyline.points()[0], {0, 2, 0});
    expectNear(polyline.points()[1], {4, 2, 0});
    expectNear(polyline.points()[2], {4, 5, 0});
}

TEST(CurveClipper, ABadFenceOrACurveOffTheViewIsRefusedAndAppendsNothing) {
    std::vector<KoProjectedCurve> curves;
    curves.push_back(
        viewCurve(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0))));
    std::vector<KoProjectedCurve> inside;
    // A radius of zero, a radius that is no number, and a rectangle without height. The one curve
    // is good at this point, so only the fence can be the cause.
    for (const KoViewFence& fence :
         {KoViewFence::circle({0, 0}, 0.0), KoViewFence::circle({0, 0}, std::nan("")),
          KoViewFence::rectangle({0, 0}, {5, 0})})
        EXPECT_EQ(KoCurveClipper::clip(curves, fence, inside), KoKernel::Status::kInvalidView);
    // Its z runs from 0 to 1, so it does not lie in a plane parallel to the view.
    curves.push_back(
        viewCurve(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 1))));
    std::string message;
    EXPECT_EQ(KoCurveClipper::clip(curves, KoViewFence::circle({0, 0}, 5.0), inside, &message),
              KoKernel::Status::kUnsupported);
    EXPECT_FALSE(message.empty());
    // The first curve was good and inside the fence, yet it must not appear either: one bad curve
    // refuses the whole call.
    EXPECT_TRUE(inside.empty());
}

} // namespace

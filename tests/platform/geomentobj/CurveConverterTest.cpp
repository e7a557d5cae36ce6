// Curves between OpenCascade and the geometry library: projected arcs keep
// their kind and run counter-clockwise, splines stay one exact spline, and
// plane curves come back as they went.

#include "KernelFixtures.h"

#include "geomentobj/KoCurveConverter.h"

#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace kernel_test;

// Drives KoCurveConverter three ways: viewCurve takes an OpenCascade curve through a camera's
// frame, modelCurve converts it without one, and planeCurve with fromPlaneCurve goes to a 2D curve
// and back. Expected points mostly come from evaluating the OpenCascade curve and mapping the
// point with KoViewFrame::toView, so each check compares two ways to the same place. Results
// arrive as the base curve type, and the tests look at type() before casting down to the kind they
// expect.
constexpr double kPi = std::numbers::pi;

// A circle of radius 3 around (1, 2, 0) in the plane z = 0.
Handle(Geom_Circle) circle() {
    // The parameter is the angle from the x direction, counter-clockwise about z: 0 gives (4, 2,
    // 0) and a quarter turn gives (1, 5, 0).
    return new Geom_Circle(gp_Ax2(gp_Pnt(1, 2, 0), gp::DZ(), gp::DX()), 3.0);
}

// Evaluates at the curve's own parameter: radians for the circles here, 0 to 1 for the spline.
KoGePoint3d modelPoint(const Handle(Geom_Curve) & curve, double t) {
    const gp_Pnt p = curve->Value(t);
    return {p.X(), p.Y(), p.Z()};
}

// Seen edge-on, an arc is the segment it covers.
TEST(CurveConverter, ArcsSeenEdgeOnBecomeTheSegmentTheyCover) {
    // The angles of the model arc, then the lowest and highest x its segment must reach in the
    // view.
    struct Case {
        double from, to, low, high;
    };
    // On the circle x = 1 + 3 cos t. From -45 to 45 degrees both ends sit at x = 3.12 while t = 0
    // reaches x = 4, so joining the projected ends would give a segment of no length.
    const Case cases[] = {
        {0, kPi / 2, 1.0, 4.0},
        {-kPi / 4, kPi / 4, 1.0 + 3.0 * std::sqrt(0.5), 4.0}, // the extreme lies inside the arc
        {0, 2 * kPi, -2.0, 4.0},
    };
    // The line of sight along y lies in the circle's plane, and with z up the model's x runs to
    // the right, so view x can be compared with model x.
    KoViewCamera camera;
    camera.eye = {0, -10, 0};
    camera.up = {0, 0, 1};
    const KoViewFrame frame(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const auto curve = KoCurveConverter::viewCurve(circle(), c.from, c.to, frame);
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->type(), KoGe::kLineSeg3d);
        const auto& segment = static_cast<const KoGeLineSeg3d&>(*curve);
        // Lowest and highest are compared, not start and end, so the segment may run either way.
        EXPECT_NEAR(std::min(segment.startPoint().x, segment.endPoint().x), c.low, 1e-9);
        EXPECT_NEAR(std::max(segment.startPoint().x, segment.endPoint().x), c.high, 1e-9);
        // The whole circle has z = 0, and z is up in this view, so the segment must lie on y = 0.
        EXPECT_NEAR(segment.startPoint().y, 0.0, 1e-12);
        EXPECT_NEAR(segment.endPoint().y, 0.0, 1e-12);
    }
}

// Facing, from behind and oblique: the view curve runs through the projected
// start, middle and end of the model arc, counter-clockwise about +z.
TEST(CurveConverter, ArcsFacingOrObliqueFollowTheProjectedModelArc) {
    // The radii are those expected in the view, after the camera's scale.
    struct Case {
        const char* name;
        KoGePoint3d eye;
        KoGe::EntityId kind;
        double majorRadius, minorRadius;
    };
    // At scale 2 the radius 3 becomes 6. Tilting by 60 degrees shortens only the direction across
    // the tilt, to 6 * cos 60 = 3, which is the minor radius below.
    const double tilt = kPi / 3; // 60 degrees off the arc's normal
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
    // From 30 to 150 degrees, a span of 120 with its middle at 90. The projection keeps that span,
    // so the view arc must cover 2 * pi / 3 as well.
    const double from = kPi / 6, to = 5 * kPi / 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoViewCamera camera;
        camera.eye = c.eye;
        camera.up = {0, 1, 0};
        // Scale and centre both differ from plain values, so a conversion that left out either
        // would miss the projected points.
        camera.scale = 2.0;
        camera.center = {10, 20, 0};
        const KoViewFrame frame(camera);
        const auto curve = KoCurveConverter::viewCurve(circle(), from, to, frame);
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->type(), c.kind);
        // The expected points go through the same frame but not through the converter.
        const KoGePoint3d first = frame.toView(modelPoint(circle(), from));
        const KoGePoint3d middle = frame.toView(modelPoint(circle(), (from + to) / 2));
        const KoGePoint3d last = frame.toView(modelPoint(circle(), to));
        // Filled in by the lambda below, which captures them by reference, and read again once the
        // branch on the kind is done.
        double start = 0, end = 0;
        // Generic because the circular and elliptical arcs are separate types. Each branch passes
        // its own radii, and the angles and points are then checked alike.
        const auto check = [&](const auto& arc, double major, double minor) {
            EXPECT_NEAR(major, c.majorRadius, 1e-9);
            EXPECT_NEAR(minor, c.minorRadius, 1e-9);
            start = arc.startAngle();
            end = arc.endAngle();
            EXPECT_NEAR(end - start, 2 * kPi / 3, 1e-9);
            expectNear(pointAt(arc, (start + end) / 2), middle);
            // Seen from behind, the ends swap.
            const KoGePoint3d a = pointAt(arc, start), b = pointAt(arc, end);
            // The end nearer to the model's last point tells whether the direction was turned
            // round. This must happen exactly when the eye has a negative z: a view from behind
            // mirrors the arc, and keeping it counter-clockwise makes start and end change places.
            const bool swapped = a.distanceTo(last) < a.distanceTo(first);
            expectNear(a, swapped ? last : first);
            expectNear(b, swapped ? first : last);
            EXPECT_EQ(swapped, c.eye.z < 0);
        };
        if (c.kind == KoGe::kCircArc3d) {
            const auto& arc = static_cast<const KoGeCircArc3d&>(*curve);
            // The normal stays +z even from behind. The arc is turned by swapping its ends, not by
            // flipping its normal.
            EXPECT_EQ(arc.normal(), KoGeVector3d::kZAxis);
            check(arc, arc.radius(), arc.radius());
        } else {
            const auto& arc = static_cast<const KoGeEllipArc3d&>(*curve);
            // A positive z here puts the minor axis a quarter turn counter-clockwise from the
            // major one, so growing angles run counter-clockwise too.
            EXPECT_GT(arc.majorAxis().crossProduct(arc.minorAxis()).z, 0.0);
            check(arc, arc.majorRadius(), arc.minorRadius());
        }
        // Only the start is held to one turn. The end is start plus 120 degrees, which may pass
        // 360.
        EXPECT_GE(start, 0.0);
        EXPECT_LT(start, 2 * kPi);
    }
}

// An ellipse 4 x 2 in the plane x = 0 seen along x stays itself, scaled.
TEST(CurveConverter, EllipsesProjectToEllipses) {
    // The major radius 4 lies along the model's y, and the minor radius 2 along z, the cross
    // product of x and y. Scale 0.5 turns them into 2 and 1.
    const Handle(Geom_Ellipse) ellipse =
        new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 0), gp::DX(), gp::DY()), 4.0, 2.0);
    KoViewCamera camera;
    camera.eye = {10, 0, 0};
    camera.up = {0, 0, 1};
    camera.scale = 0.5;
    const auto curve = KoCurveConverter::viewCurve(ellipse, 0, 2 * kPi, KoViewFrame(camera));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->type(), KoGe::kEllipArc3d);
    const auto& arc = static_cast<const KoGeEllipArc3d&>(*curve);
    EXPECT_NEAR(arc.majorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(arc.minorRadius(), 1.0, 1e-12);
    // The sign is dropped because an ellipse's major axis may point either way along the same
    // line.
    EXPECT_NEAR(std::fabs(arc.majorAxis().x), 1.0, 1e-12) << "the model's y runs to the right";
    EXPECT_NEAR(arc.endAngle() - arc.startAngle(), 2 * kPi, 1e-12);
}

// Gives the same four poles with or without weights; a null pointer asks for the plain spline.
Handle(Geom_BSplineCurve) spline(bool rational) {
    static const double weights[] = {1, 0.5, 0.5, 1};
    return cubicSpline({{0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 0}}, rational ? weights : nullptr);
}

// A parallel projection is affine: the view spline is the spline of the
// projected poles, with the same knots and weights, and no polyline.
TEST(CurveConverter, SplinesStayOneExactSpline) {
    // The eye is straight above the target, so the poles are not foreshortened. The target, the
    // scale and all three centre coordinates still shift or stretch them.
    KoViewCamera camera;
    camera.eye = {2, 1, 10};
    camera.target = {2, 1, 0};
    camera.scale = 3.0;
    camera.center = {100, 100, 5};
    const KoViewFrame frame(camera);
    for (const bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        const Handle(Geom_BSplineCurve) model = spline(rational);
        const auto curve = KoCurveConverter::viewCurve(model, 0, 1, frame);
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->type(), KoGe::kNurbCurve3d);
        const auto& nurbs = static_cast<const KoGeNurbCurve3d&>(*curve);
        EXPECT_TRUE(nurbs.isValid());
        EXPECT_EQ(nurbs.degree(), 3);
        // Four poles of degree 3 need 4 + 3 + 1 = 8 knots. With each end knot repeated four times,
        // the curve starts and ends on its outer poles.
        EXPECT_EQ(nurbs.knots(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        ASSERT_EQ(nurbs.controlPoints().size(), 4u);
        // OpenCascade numbers poles from 1, the vector from 0.
        for (int i = 1; i <= 4; ++i)
            expectNear(nurbs.controlPoints()[static_cast<std::size_t>(i - 1)],
                       frame.toView({model->Pole(i).X(), model->Pole(i).Y(), model->Pole(i).Z()}));
        // A spline without weights must report an empty list, not four ones.
        EXPECT_EQ(nurbs.weights(),
                  rational ? (std::vector<double>{1, 0.5, 0.5, 1}) : std::vector<double>{});
    }
    // A piece of the spline is cut out of it exactly.
    const auto half = KoCurveConverter::modelCurve(spline(false), 0.5, 1.0);
    ASSERT_EQ(half->type(), KoGe::kNurbCurve3d);
    const auto& piece = static_cast<const KoGeNurbCurve3d&>(*half);
    // The cut piece begins on its first pole, so that pole must be the spline's point at 0.5: x =
    // (0 + 3 * 1 + 3 * 3 + 4) / 8 = 2, and likewise y = 1.5 and z = 0.
    expectNear(piece.controlPoints().front(), modelPoint(spline(false), 0.5));
    expectNear(piece.controlPoints().back(), {4, 0, 0});
}

// Model circles keep their plane: centre, normal, start direction and angles.
TEST(CurveConverter, ModelArcsKeepTheirPlane) {
    // gp_Dir scales (0, 1, 1) to unit length, which is why the expected normal below is normalised
    // as well.
    const Handle(Geom_Circle) tilted =
        new Geom_Circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1), gp::DX()), 2.0);
    const auto curve = KoCurveConverter::modelCurve(tilted, -kPi / 2, kPi / 2);
    ASSERT_EQ(curve->type(), KoGe::kCircArc3d);
    const auto& arc = static_cast<const KoGeCircArc3d&>(*curve);
    expectNear(arc.center(), {1, 2, 3});
    EXPECT_TRUE(arc.normal().isEqualTo(KoGeVector3d(0, 1, 1).normal()));
    EXPECT_NEAR(arc.endAngle() - arc.startAngle(), kPi, 1e-12);
    // The range asked for starts at -90 degrees, yet the arc's start may not be negative. The ends
    // are therefore compared as points, which a shift by a whole turn leaves alone.
    EXPECT_GE(arc.startAngle(), 0.0);
    expectNear(pointAt(arc, arc.startAngle()), modelPoint(tilted, -kPi / 2));
    expectNear(pointAt(arc, arc.endAngle()), modelPoint(tilted, kPi / 2));
}

// What the clipper works on: a view curve as a plane curve and back again.
TEST(CurveConverter, PlaneCurvesComeBackAsTheyWent) {
    // One curve of each kind, all at height z = 7, since a plane curve can only stand for a curve
    // of constant z.
    std::vector<std::unique_ptr<KoGeCurve3d>> curves;
    curves.push_back(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(1, 2, 7), KoGePoint3d(4, -2, 7)));
    // Its angles count from +y instead of +x, so a trip that lost the start direction would put
    // the end point elsewhere.
    curves.push_back(std::make_unique<KoGeCircArc3d>(KoGePoint3d(1, 2, 7), KoGeVector3d::kZAxis,
                                                     KoGeVector3d(0, 1, 0), 3.0, 0.5, 2.0));
    // The axes are perpendicular unit vectors turned by about 53 degrees, so the ellipse's
    // rotation has to survive as well.
    curves.push_back(
        std::make_unique<KoGeEllipArc3d>(KoGePoint3d(0, 0, 7), KoGeVector3d(0.6, 0.8, 0),
                                         KoGeVector3d(-0.8, 0.6, 0), 5.0, 2.0, 1.0, 4.0));
    // The middle weight 2 makes the spline rational, so losing the weights would change it.
    curves.push_back(std::make_unique<KoGeNurbCurve3d>(
        2, std::vector<double>{0, 0, 0, 1, 1, 1},
        std::vector<KoGePoint3d>{{0, 0, 7}, {1, 3, 7}, {2, 0, 7}}, std::vector<double>{1, 2, 1}));
    curves.push_back(std::make_unique<KoGePolyline3d>(
        std::vector<KoGePoint3d>{{0, 0, 7}, {1, 1, 7}, {3, 1, 7}}));
    for (const auto& curve : curves) {
        SCOPED_TRACE(curve->type());
        // Set by planeCurve and handed on to fromPlaneCurve. A 2D curve has no height, so z
        // travels beside it and must come back as exactly 7.
        double first = 0, last = 0, z = 0;
        const Handle(Geom2d_Curve) plane = KoCurveConverter::planeCurve(*curve, first, last, z);
        ASSERT_FALSE(plane.IsNull());
        EXPECT_EQ(z, 7.0);
        // The last argument tells fromPlaneCurve that the curve began as a polyline, so that it
        // answers one again.
        const auto back = KoCurveConverter::fromPlaneCurve(plane, first, last, z,
                                                           curve->type() == KoGe::kPolyline3d);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->type(), curve->type());
        if (curve->type() == KoGe::kEllipArc3d) {
            const auto& a = static_cast<const KoGeEllipArc3d&>(*curve);
            const auto& b = static_cast<const KoGeEllipArc3d&>(*back);
            // The two ends and the middle of the range 1 to 4: equal angles must give equal
            // points, not just the same outline.
            for (const double t : {1.0, 2.5, 4.0})
                expectNear(pointAt(b, t), pointAt(a, t));
        } else if (curve->type() == KoGe::kCircArc3d) {
            const auto& a = static_cast<const KoGeCircArc3d&>(*curve);
            const auto& b = static_cast<const KoGeCircArc3d&>(*back);
            // Arcs are compared within a tolerance by start angle and end point; the segment, the
            // spline and the polyline go through sameCurve instead.
            EXPECT_NEAR(b.startAngle(), a.startAngle(), 1e-12);
            expectNear(pointAt(b, b.endAngle()), pointAt(a, a.endAngle()));
        } else {
            EXPECT_TRUE(sameCurve(*back, *curve));
        }
    }
    // A curve off the view plane, or without ends, is not a plane curve.
    double first = 0, last = 0, z = 0;
    // The segment climbs from z = 0 to z = 1, so no single height fits it.
    EXPECT_TRUE(
        KoCurveConverter::planeCurve(KoGeLineSeg3d({0, 0, 0}, {1, 0, 1}), first, last, z).IsNull());
    // With its normal along x this circle stands upright on the view plane, and its z runs from -1
    // to 1.
    EXPECT_TRUE(KoCurveConverter::planeCurve(KoGeCircArc3d({0, 0, 0}, KoGeVector3d::kXAxis, 1.0),
                                             first, last, z)
                    .IsNull());
}

} // namespace

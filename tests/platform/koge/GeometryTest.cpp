/*
 * Checks the geometry types against small hand-computed cases: matrices moving points and vectors,
 * comparisons within a tolerance, curves that are copied and scaled, and a polyline written to a
 * buffer and read back. The tests build their own values and share just the global tolerance,
 * which one of them changes. The filing test goes through KoGeFileIO and a BufferFiler over a
 * ByteCursor, so a short read can be made by handing over fewer bytes.
 */
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeFileIO.h"
#include "koge/KoGeLine3d.h"
#include "koge/KoGeMatrix3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"
#include "koge/testing.h"
#include "server/kobk/BufferFiler.h"
#include "server/kobk/ByteCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

class Geometry : public testing::Test {
protected:
    // KoGeContext::gTol outlives a test. A point tolerance left at 1e-2 would loosen the
    // comparisons of whichever test ran next.
    void TearDown() override { kotest::resetGeometry(); }
};

TEST_F(Geometry, MatrixInverseUndoesAnAlignedCoordinateSystem) {
    // The scaling is about (1, 1, 1) and the system's origin is (1, 2, 3), so the inverse has to
    // undo rotation, scale and shift together.
    const KoGeMatrix3d m = KoGeMatrix3d::coordSystem({1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}) *
                           KoGeMatrix3d::scaling(2.0, {1, 1, 1});
    KoGePoint3d p(4, -5, 6);
    p.transformBy(m).transformBy(m.inverse());
    EXPECT_TRUE(p.isEqualTo({4, -5, 6}));

    KoGePoint3d axisEnd(1, 0, 0);
    // The old x axis maps to the new one, (0, 1, 0), and the origin to (5, 0, 0), so (1, 0, 0)
    // lands on (5, 1, 0).
    axisEnd.transformBy(KoGeMatrix3d::alignCoordSys({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                                    {5, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(axisEnd.isEqualTo({5, 1, 0}));

    KoGeMatrix3d singular;
    singular(0, 0) = 0.0;
    EXPECT_TRUE(singular.isSingular());
    // invert() reports failure through its result. inverse() has no status to give, so for a
    // singular matrix it returns an equal matrix.
    EXPECT_FALSE(singular.invert());
    EXPECT_EQ(singular.inverse(), singular);
}

TEST_F(Geometry, VectorsMoveWithoutTheTranslationAndCompareWithinTolerance) {
    KoGeVector3d v(1, 0, 0);
    v.transformBy(KoGeMatrix3d::translation({9, 9, 9}));
    EXPECT_EQ(v, KoGeVector3d(1, 0, 0));
    // Length does not matter for direction, and the sideways part of 1e-8 is within the default
    // vector tolerance.
    EXPECT_TRUE(v.isCodirectionalTo({2, 1e-8, 0}));
    EXPECT_FALSE(v.isCodirectionalTo({-2, 0, 0}));
    EXPECT_TRUE(v.isParallelTo({-2, 0, 0}));
    EXPECT_TRUE(v.isPerpendicularTo({0, 0, 3}));
    EXPECT_FALSE(KoGePoint3d(0, 0, 0).isEqualTo({0, 0, 1e-3}));
    // The same two points, 1e-3 apart, differ under the default tolerance and are equal once it is
    // 1e-2.
    KoGeContext::gTol.setEqualPoint(1e-2);
    EXPECT_TRUE(KoGePoint3d(0, 0, 0).isEqualTo({0, 0, 1e-3}));
}

TEST_F(Geometry, CurvesCopyAndScaleAboutTheOrigin) {
    const KoGeCircArc3d arc({1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, std::numbers::pi);
    std::unique_ptr<KoGeCurve3d> copy(arc.copy());
    ASSERT_EQ(copy->type(), KoGe::kCircArc3d);
    // Scaling takes no centre and works about the origin: the centre moves from 1 to 0.5 along x
    // and the radius drops from 2 to 1. The source arc keeps radius 2, so the copy shares nothing
    // with it.
    copy->scaleBy(0.5);
    const auto& scaled = static_cast<const KoGeCircArc3d&>(*copy);
    EXPECT_TRUE(scaled.center().isEqualTo({0.5, 0, 0}));
    EXPECT_DOUBLE_EQ(scaled.radius(), 1.0);
    EXPECT_EQ(arc.radius(), 2.0);

    const KoGeLine3d line(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0));
    EXPECT_TRUE(line.closestPointTo({3, 4, 0}).isEqualTo({3, 0, 0}));
}

TEST_F(Geometry, NurbsValidityChecksCountsAndKnotOrder) {
    const std::vector<KoGePoint3d> points{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // Three points of degree 2 need 3 + 2 + 1 = 6 knots. The cases after this one break a single
    // rule in turn: five knots, a knot that falls from 1 to 0, one weight for three points, and
    // degree 0 although its four knots would fit.
    EXPECT_TRUE(KoGeNurbCurve3d(2, {0, 0, 0, 1, 1, 1}, points).isValid());
    EXPECT_FALSE(KoGeNurbCurve3d(2, {0, 0, 1, 1, 1}, points).isValid());
    EXPECT_FALSE(KoGeNurbCurve3d(2, {0, 0, 1, 0, 1, 1}, points).isValid());
    EXPECT_FALSE(KoGeNurbCurve3d(2, {0, 0, 0, 1, 1, 1}, points, {1.0}).isValid());
    EXPECT_FALSE(KoGeNurbCurve3d(0, {0, 1, 2, 3}, points).isValid());
}

// A cut image leaves the object as it was and ends the read.
TEST_F(Geometry, FieldsReadChangeTheObjectOnlyWhenComplete) {
    kobk::ByteCursor out;
    {
        kobk::BufferFiler filer(&out);
        const KoGePolyline3d poly({{1, 2, 3}, {4, 5, 6}});
        ASSERT_EQ(KoGeFileIO::outFields(&filer, poly, KoGeLibVersion::kRelease0_95), KoGe::kOk);
    }
    // Four bytes come ahead of the points, then two points of three 8-byte doubles: 52 bytes.
    ASSERT_EQ(out.size(), 4u + 2 * 24);

    kobk::ByteCursor whole(out.data(), out.size());
    kobk::BufferFiler wholeFiler(&whole);
    KoGePolyline3d read;
    EXPECT_EQ(KoGeFileIO::inFields(&wholeFiler, read, KoGeLibVersion::kRelease0_95), KoGe::kOk);
    EXPECT_EQ(read.numFitPoints(), 2);
    EXPECT_EQ(read.fitPointAt(1), KoGePoint3d(4, 5, 6));

    // At 51 bytes the first point is complete and just the last double is short, so a reader that
    // stored points as they came would already have changed the object.
    kobk::ByteCursor cut(out.data(), out.size() - 1);
    kobk::BufferFiler cutFiler(&cut);
    KoGePolyline3d kept({{7, 7, 7}});
    EXPECT_EQ(KoGeFileIO::inFields(&cutFiler, kept, KoGeLibVersion::kRelease0_95),
              KoGe::kEndOfFile);
    EXPECT_EQ(kept, KoGePolyline3d({{7, 7, 7}}));
    EXPECT_EQ(KoGeFileIO::inFields(nullptr, kept, KoGeLibVersion::kRelease0_95),
              KoGe::kInvalidInput);
}

} // namespace

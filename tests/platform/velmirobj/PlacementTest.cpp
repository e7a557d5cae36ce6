// Where the object library puts views: a section view's slide line and side,
// a view's model-to-paper transform, and the alignment a view was placed with.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeLine3d.h"
#include "support/PlatformFixture.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Util = KoDbViewRepUtil;

// Each end segment offers a line through the parent's centre, square to that segment, and the one
// nearer to the point wins. For (20, 6) the first segment's line y = 5 is 1 away and the last's
// line x = 5 is 15 away, so the answer is (20, 5). At (15, 15) both are 10 away.
TEST(SectionPlacement, SlideLineSquareToTheNearerEndSegment) {
    // An L-shaped cut: its first segment runs up (direction (0, 1)), its
    // last to the right (direction (1, 0)); the parent's centre is (5, 5).
    const KoGePoint3d parent(5, 5, 0);
    struct Case {
        const char* name;
        KoGePoint3d point;
        KoGeVector3d first, last;
        bool answered, constrainToFirst;
        KoGePoint3d closest;
    };
    const Case cases[] = {
        {"beside: the first segment's square line",
         {20, 6, 0},
         {0, 1, 0},
         {1, 0, 0},
         true,
         true,
         {20, 5, 0}},
        {"above: the last's", {6, 20, 0}, {0, 1, 0}, {1, 0, 0}, true, false, {5, 20, 0}},
        {"a tie takes the first", {15, 15, 0}, {0, 1, 0}, {1, 0, 0}, true, true, {15, 5, 0}},
        {"a zero first segment is never taken",
         {20, 6, 0},
         {0, 0, 0},
         {1, 0, 0},
         true,
         false,
         {5, 6, 0}},
        {"no segment at all", {20, 6, 0}, {0, 0, 0}, {0, 0, 0}, false, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The x axis and true are starting values that must survive a refusal: with no segment at
        // all, the closest point to (20, 6) is still (20, 0) and first is still true.
        KoGeLine3d line({0, 0, 0}, KoGeVector3d::kXAxis);
        bool first = true;
        ASSERT_EQ(
            Util::getSectionViewConstraintToLine(c.point, parent, c.first, c.last, line, first),
            c.answered);
        EXPECT_EQ(first, c.constrainToFirst);
        const KoGePoint3d closest = line.closestPointTo(c.point);
        EXPECT_TRUE(closest.isEqualTo(c.answered ? c.closest : KoGePoint3d(20, 0, 0)));
    }
}

// Left is meant as seen when going from the first point to the last. From (0, 0) to (10, 0) it is
// the side of positive y; with the ends swapped it is negative y, so (5, -1) is then on the left.
// A point on the line itself is not left.
TEST(SectionPlacement, SideOfTheCutLine) {
    const KoGePoint3d first(0, 0, 0), last(10, 0, 0);
    EXPECT_TRUE(Util::isSectionViewDirectionLeft({5, 1, 0}, first, last, 0));
    EXPECT_FALSE(Util::isSectionViewDirectionLeft({5, -1, 0}, first, last, 0));
    EXPECT_FALSE(Util::isSectionViewDirectionLeft({20, 0, 0}, first, last, 1)) << "on the line";
    EXPECT_TRUE(Util::isSectionViewDirectionLeft({5, -1, 0}, last, first, 1));
}

class ViewPlacementTest : public PlatformTest {
protected:
    // Makes a view at the given centre, without a parent unless one is passed. The write open ends
    // with the helper, so a test can open the same view again.
    KoDbObjectId view(const KoGePoint3d& centre, const KoDbObjectId& parent = {}) {
        const KoDbObjectId id = testviews::make(&db, KoDbViewRep::kFile, parent);
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForWrite);
        // An ASSERT can't be used here, as it returns no value and this helper has to return an
        // id.
        EXPECT_EQ(viewRep->impViewRep()->setCenter(centre), Vorn::eOk);
        return id;
    }
    KoDbDatabase db;
};

TEST_F(ViewPlacementTest, ModelSpaceOntoPaper) {
    // Seen from the front at scale 2: model x runs right, model z up, and
    // the target (1, 0, 1), in server units, sits on the centre (100, 50);
    // the model space is the drawing's, f drawing units to the server's one.
    const KoDbObjectId id = view({100, 50, 0});
    KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForWrite);
    KoDbImpViewRep& imp = *viewRep->impViewRep();
    ASSERT_EQ(imp.setCamera({1, -10, 1}, {1, 0, 1}, {0, 0, 1}), Vorn::eOk);
    // No scale object is named, so the number 2.0 alone sets the scale.
    ASSERT_EQ(imp.setScale(KoDbObjectId::kNull, 2.0), Vorn::eOk);
    const double f = Util::getUnitConversionFactor(&db);
    // The camera's target is in server units, while the transform takes points in drawing units,
    // hence the factor f on its x and z.
    const KoGePoint3d target(f, 0, f);
    const KoGeMatrix3d toPaper = Util::viewModelSpaceToPaperSpaceXform(viewRep.object());
    // One drawing unit to the right becomes two on paper: 100 + 2 * 1 = 102, with the height
    // unchanged at 50.
    KoGePoint3d p = target + KoGeVector3d(1, 0, 0);
    EXPECT_TRUE(p.transformBy(toPaper).isEqualTo({102, 50, 0}));
    // The 5 along y is depth in a front view and moves nothing on the paper; the 2 along z gives
    // 50 + 2 * 2 = 54. Only x and y are compared, since the depth is not what is tested.
    KoGePoint3d q = target + KoGeVector3d(0, 5, 2);
    q.transformBy(toPaper);
    EXPECT_NEAR(q.x, 100, 1e-9);
    EXPECT_NEAR(q.y, 54, 1e-9);
    // The opposite transform must lead from the paper back to the very point p started from.
    KoGePoint3d back(102, 50, 0);
    back.transformBy(Util::paperSpaceToViewModelSpaceXform(viewRep.object()));
    EXPECT_TRUE(back.isEqualTo(target + KoGeVector3d(1, 0, 0)));
    // A quarter turn of the view turns its paper.
    ASSERT_EQ(imp.setRotationAngle(M_PI / 2), Vorn::eOk);
    // The offset of 2 to the right now points up, so the point lands at (100, 52): the turn is
    // counterclockwise about the view's centre.
    KoGePoint3d turned = target + KoGeVector3d(1, 0, 0);
    turned.transformBy(Util::viewModelSpaceToPaperSpaceXform(viewRep.object()));
    EXPECT_NEAR(turned.x, 100, 1e-9);
    EXPECT_NEAR(turned.y, 52, 1e-9);
    // A null view gives the identity, which leaves points where they are.
    EXPECT_EQ(Util::viewModelSpaceToPaperSpaceXform(nullptr), KoGeMatrix3d::kIdentity);
}

// Until a type is set, it is worked out from the link and the two centres. From (50, 50) to (120,
// 55) the offset is (70, 5), mostly sideways, which gives 1; to (52, 10) it is (2, -40), mostly up
// and down, which gives 2. A view that is not aligned gives 0 wherever it stands.
TEST_F(ViewPlacementTest, OriginalAlignmentFollowsTheLinkUntilSet) {
    const KoDbObjectId parent = view({50, 50, 0});
    struct Case {
        KoGePoint3d centre;
        bool aligned;
        std::int32_t expected;
    };
    const Case cases[] = {
        {{120, 55, 0}, true, 1}, {{52, 10, 0}, true, 2}, {{120, 55, 0}, false, 0}};
    for (const Case& c : cases) {
        const KoDbObjectId id = view(c.centre, parent);
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->setAligned(c.aligned), Vorn::eOk);
        EXPECT_EQ(viewRep->getOriginalAlignmentType(), c.expected);
        // Once set, the type is returned as it is, even for the view that is not aligned and
        // answered 0 before.
        viewRep->setOriginalAlignmentType(2);
        EXPECT_EQ(viewRep->getOriginalAlignmentType(), 2);
    }
    // A view's action body goes by the view's own id, and a null id stays null.
    EXPECT_EQ(KoDbAssocViewRepActionBodyUtil::viewRepActionBodyId(parent), parent);
    EXPECT_TRUE(KoDbAssocViewRepActionBodyUtil::viewRepActionBodyId(KoDbObjectId::kNull).isNull());
}

} // namespace

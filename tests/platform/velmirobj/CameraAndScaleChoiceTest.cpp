// The library's camera of a view placed around its parent, per zone and
// projection, and the choice of the drawing scale nearest a wanted one.

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbScaleList.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoCvScaleList.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <cmath>

namespace {

using Zone = KoCorvaneObj::ViewRepZoneType;

// Where the turned camera must stand for one zone and projection. The target is not a column
// because every turn keeps it at the origin.
struct Turn {
    Zone zone;
    int projection;
    KoGePoint3d eye;
    KoGeVector3d up;
};

// The expected places hold square roots, so points and vectors are compared within 1e-9 instead of
// exactly.
bool near(const KoGePoint3d& a, const KoGePoint3d& b) {
    return a.distanceTo(b) < 1e-9;
}
bool near(const KoGeVector3d& a, const KoGeVector3d& b) {
    return (a - b).length() < 1e-9;
}

// A front view of the origin from 10 along -y, up z: right on the paper is +x.
KoDbViewRepCamera front() {
    return KoDbViewRepCamera({0, -10, 0}, {0, 0, 0}, {0, 0, 1});
}

// With projection 1 the eye goes to the side of the parent where the view is placed, with -1 to
// the opposite side, so kTopRight at 1 and kBottomLeft at -1 give one and the same camera. The
// distance to the target stays 10 throughout.
TEST(ViewRepCamera, ZonesTurnTheFrontViewByProjection) {
    // A corner view looks along a cube's diagonal: three equal parts s give a length of s *
    // sqrt(3) = 10. Its up vector is z less its part along that diagonal, (-1/3, 1/3, 2/3),
    // brought to length 1.
    const double s = 10 / std::sqrt(3.0);
    const Turn rows[] = {
        {KoCorvaneObj::kRight, 1, {10, 0, 0}, {0, 0, 1}},
        {KoCorvaneObj::kRight, -1, {-10, 0, 0}, {0, 0, 1}},
        {KoCorvaneObj::kLeft, 1, {-10, 0, 0}, {0, 0, 1}},
        {KoCorvaneObj::kTop, 1, {0, 0, 10}, {0, 1, 0}},
        {KoCorvaneObj::kTop, -1, {0, 0, -10}, {0, -1, 0}},
        {KoCorvaneObj::kBottom, 1, {0, 0, -10}, {0, -1, 0}},
        {KoCorvaneObj::kTopRight,
         1,
         {s, -s, s},
         {-1 / std::sqrt(6.0), 1 / std::sqrt(6.0), 2 / std::sqrt(6.0)}},
        {KoCorvaneObj::kBottomLeft,
         -1,
         {s, -s, s},
         {-1 / std::sqrt(6.0), 1 / std::sqrt(6.0), 2 / std::sqrt(6.0)}},
    };
    for (const Turn& row : rows) {
        KoDbViewRepCamera camera = front();
        ASSERT_TRUE(KoDbViewRepCamera::adjustCamera(row.zone, row.projection, camera)) << row.zone;
        EXPECT_TRUE(near(camera.eye(), row.eye)) << row.zone << " " << row.projection;
        EXPECT_TRUE(near(camera.target(), {0, 0, 0}));
        EXPECT_TRUE(near(camera.upVector(), row.up)) << row.zone << " " << row.projection;
    }
}

// Each refusal must also leave the camera as it was. kTop is turned in the test above, so here it
// is the projection 0 alone that is refused.
TEST(ViewRepCamera, NoTurnForTheCentreBadProjectionOrBadCamera) {
    for (auto [zone, projection] :
         {std::pair{KoCorvaneObj::kCenter, 1}, std::pair{KoCorvaneObj::kUndefined, 1},
          std::pair{Zone(9), 1}, std::pair{KoCorvaneObj::kTop, 0}}) {
        KoDbViewRepCamera camera = front();
        EXPECT_FALSE(KoDbViewRepCamera::adjustCamera(zone, projection, camera));
        EXPECT_EQ(camera.eye(), front().eye());
    }
    // Eye and target coincide, so there is no viewing direction to turn.
    KoDbViewRepCamera still({1, 1, 1}, {1, 1, 1}, {0, 0, 1});
    EXPECT_FALSE(KoDbViewRepCamera::adjustCamera(KoCorvaneObj::kRight, 1, still));
    // The camera looks straight along its up vector, which leaves no right-hand direction on the
    // paper to turn by.
    KoDbViewRepCamera alongUp({0, 0, 5}, {0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(KoDbViewRepCamera::adjustCamera(KoCorvaneObj::kRight, 1, alongUp));
}

class ScaleChoice : public PlatformTest {};

TEST_F(ScaleChoice, NearestDrawingScaleByRatio) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"scales.dwg");
    // The indices expected below rest on this order: 0 is 0.25, 1 is 0.5 and 2 is 2.
    ASSERT_EQ(
        KoDbScaleList::setEntries(document->database(),
                                  {{L"1:4", 1.0, 4.0}, {L"1:2", 1.0, 2.0}, {L"2:1", 2.0, 1.0}}),
        Vorn::eOk);
    KoCvScaleList list;
    list.init(document->database(), nullptr, nullptr);
    ASSERT_EQ(list.length(), 3);
    EXPECT_EQ(list.findClosestScaleIdx(0.3), 0); // 0.25 is nearer than 0.5 by ratio
    // This value tells ratio from difference: 0.5 / 0.36 is about 1.39 and 0.36 / 0.25 is 1.44, so
    // 0.5 wins, though 0.25 is nearer by subtraction.
    EXPECT_EQ(list.findClosestScaleIdx(0.36), 1);
    EXPECT_EQ(list.findClosestScaleIdx(1.0), 1); // 0.5 and 2 at one ratio: the smaller
    // A scale beyond the largest entry takes that entry; there is no limit on how far off it may
    // be.
    EXPECT_EQ(list.findClosestScaleIdx(100.0), 2);
    // Zero, negative and NaN scales have no usable ratio to an entry, so they give -1, not the
    // first index.
    EXPECT_EQ(list.findClosestScaleIdx(0.0), -1);
    EXPECT_EQ(list.findClosestScaleIdx(-1.0), -1);
    EXPECT_EQ(list.findClosestScaleIdx(NAN), -1);

    KoDbViewRepInfo base;
    KoCvScaleList withParent;
    // The parent's entry comes first and moves the drawing's scales up by one, so 0.3 now finds
    // 1:4 at index 1.
    withParent.init(document->database(), &base, L"From parent");
    EXPECT_EQ(withParent.findClosestScaleIdx(0.3), 1);
    KoCvScaleList empty;
    EXPECT_EQ(empty.findClosestScaleIdx(0.5), -1);
}

} // namespace

// Sizing a view before it exists: the standard cameras of the orientations,
// the view size of a model's extents, and the automatic scale at which the
// view takes a quarter of its layout's paper diagonal.

#include "editor/KoCvPreviewInfoQuery.h"
#include "editor/KoCvViewSourceDocInfoQuery.h"
#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <cmath>
#include <limits>

namespace {

using Source = KoDbViewRep::SourceType;
using Orient = KoDbViewRep::ViewOrientType;

// Expected coordinates are whole numbers, while computed ones may carry rounding error, hence the
// 1e-9. A NaN coordinate compares false and so fails.
bool near(const KoGePoint3d& a, const KoGePoint3d& b) {
    return a.distanceTo(b) < 1e-9;
}
bool near(const KoGeVector3d& a, const KoGeVector3d& b) {
    return (a - b).length() < 1e-9;
}

class PreviewSizing : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        KoApDocument* document = koDocManagerPtr()->openDocument(L"sizing.dwg");
        layout = kodbLayoutManager()->findLayoutNamed(L"Layout1", document->database());
        // Paper of diagonal 400 mm, printed whole at 1:1.
        KoDbObjectPointer<KoDbLayout> sheet(layout, KoDbOpenMode::kForWrite);
        ASSERT_EQ(sheet.openStatus(), Vorn::eOk);
        // The square root of 240² + 320² is 400, so a view takes its quarter when its diagonal is
        // 100 on paper; the scale rows are built round that 100.
        ASSERT_EQ(sheet->setPlotPaperSize(240.0, 320.0), Vorn::eOk);
        ASSERT_EQ(sheet->setPlotPaperMargins(0, 0, 0, 0), Vorn::eOk);
    }

    // A query of the source type over a cube of side 2 about the origin.
    static KoCvPreviewInfoQuery cube(Source source) {
        KoCvPreviewInfoQuery query(source);
        query.setModelExtents({-1, -1, -1}, {1, 1, 1});
        return query;
    }

    KoDbObjectId layout;
};

// One call and its answer. A scale of -1 with status 0 means the current scale already fits and is
// kept; with status 1 it means no scale could be worked out.
struct AutoScale {
    double viewDiagonal;
    double currentScale;
    int status;
    double scale;
};

TEST_F(PreviewSizing, AutomaticScaleTakesAQuarterOfThePaperDiagonal) {
    // The new scale is x = 100 / viewDiagonal. Below 1 it is rounded to six decimals, so 0.1234567
    // becomes 0.123457; 2.7 is cut to 2, not rounded to 3; and 0.0000001 is raised to 0.000001.
    const AutoScale rows[] = {
        {100.0, 1.0, 0, -1.0}, // a quarter already
        {50.0, 2.0, 0, -1.0},  // a quarter at the current scale
        {1000.0, 1.0, 0, 0.1}, // x = 0.1
        {100.0 / 0.1234567, 1.0, 0, 0.123457},
        {100.0 / 2.7, 1.0, 0, 2.0}, // whole scales below x
        {100.0 / 0.0000001, 1.0, 0, 0.000001},
        {1e15, 1.0, 0, 0.000001}, // never below a millionth
        // Nothing to size (an empty model space): no scale, never an infinite one.
        {0.0, 1.0, 1, -1.0},
        {std::numeric_limits<double>::infinity(), 1.0, 1, -1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 1, -1.0},
    };
    KoCvPreviewInfoQuery query(KoDbViewRep::kFile);
    for (const AutoScale& row : rows) {
        // 7 is none of the expected results, so even a refused call is seen to overwrite it with
        // -1.
        double scale = 7.0;
        EXPECT_EQ(
            query.computeScaleToLayout(layout, row.viewDiagonal, 0.0, row.currentScale, scale),
            row.status)
            << row.viewDiagonal;
        EXPECT_NEAR(scale, row.scale, 1e-12) << row.viewDiagonal;
    }
    double scale = 7.0;
    EXPECT_EQ(query.computeScaleToLayout(KoDbObjectId::kNull, 100.0, 0.0, 1.0, scale), 1);
    EXPECT_EQ(scale, -1.0);
}

struct Standard {
    Source source;
    int orientation;
    KoGePoint3d eye;
    KoGeVector3d up;
};

TEST_F(PreviewSizing, StandardCamerasOfTheOrientations) {
    // Files and cloud designs have Y up, model space has Z up. An orientation turns from the first
    // to the second by (x, y, z) to (x, -z, y): orientation 0 has its eye at (0, 0, 2) in a file
    // and at (0, -2, 0) in model space. The rows at 14, 16, 17 and 19 look at a plain face with
    // the up vector rolled.
    const Standard rows[] = {
        {KoDbViewRep::kFile, 0, {0, 0, 2}, {0, 1, 0}},
        {KoDbViewRep::kModelSpace, 0, {0, -2, 0}, {0, 0, 1}},
        {KoDbViewRep::kFile, 1, {0, 2, 0}, {0, 0, -1}},
        {KoDbViewRep::kModelSpace, 1, {0, 0, 2}, {0, 1, 0}},
        {KoDbViewRep::kMerrow, 4, {0, -2, 0}, {0, 0, 1}},
        {KoDbViewRep::kModelSpace, 4, {0, 0, -2}, {0, -1, 0}},
        {KoDbViewRep::kFile, 7, {-2, 2, 2}, {0, 1, 0}},
        {KoDbViewRep::kModelSpace, 9, {-2, -2, -2}, {0, 0, 1}},
        {KoDbViewRep::kFile, 11, {2, 2, 2}, {0, 1, 0}}, // 10 to 13: the north-east row
        {KoDbViewRep::kModelSpace, 13, {2, -2, 2}, {0, 0, 1}},
        {KoDbViewRep::kFile, 14, {0, 0, 2}, {-1, 0, 0}},
        {KoDbViewRep::kModelSpace, 16, {0, -2, 0}, {0, 0, -1}},
        {KoDbViewRep::kFile, 19, {0, 0, -2}, {0, -1, 0}},
        {KoDbViewRep::kModelSpace, 17, {0, 2, 0}, {1, 0, 0}},
        {KoDbViewRep::kFile, 20, {2, 2, 2}, {0, 1, 0}}, // custom without a camera
        {KoDbViewRep::kFile, 25, {2, 2, 2}, {0, 1, 0}},
        {KoDbViewRep::kFile, -3, {2, 2, 2}, {0, 1, 0}},
    };
    for (const Standard& row : rows) {
        KoCvPreviewInfoQuery query = cube(row.source);
        // The null camera forces a standard one, which is why 20, 25 and -3 fall back to the
        // corner (2, 2, 2).
        query.setStandardCamera(KoDbViewRep::kBaseView, Orient(row.orientation), nullptr);
        EXPECT_TRUE(near(query.target(), {0, 0, 0}));
        EXPECT_TRUE(near(query.eye(), row.eye)) << row.source << " " << row.orientation;
        EXPECT_TRUE(near(query.upVector(), row.up)) << row.source << " " << row.orientation;
    }
}

TEST_F(PreviewSizing, GivenCamerasAreMovedOntoTheModel) {
    // The eye is 3 from its target along Z, so moved onto the cube's centre it lands at (0, 0, 3).
    // The standard eyes tested above are 2 or about 3.46 away, so the distance tells which camera
    // was used.
    const KoDbViewRepCamera camera({10, 10, 13}, {10, 10, 10}, {0, 1, 0});
    struct Case {
        Source source;
        KoDbViewRep::ViewType type;
        int orientation;
        bool taken;
    };
    // Outside model files, a base view takes the camera at orientations 20 and 21 but keeps its
    // standard one at 0. Projected, section and detail views take it even at 0, and a view of
    // another type refuses it even at 20.
    const Case cases[] = {
        {KoDbViewRep::kFile, KoDbViewRep::kBaseView, 0, true}, // a model file takes any camera
        {KoDbViewRep::kModelSpace, KoDbViewRep::kBaseView, 0, false},
        {KoDbViewRep::kModelSpace, KoDbViewRep::kBaseView, 20, true},
        {KoDbViewRep::kModelSpace, KoDbViewRep::kBaseView, 21, true},
        {KoDbViewRep::kMerrow, KoDbViewRep::kProjectedView, 0, true},
        {KoDbViewRep::kMerrow, KoDbViewRep::kSectionView, 0, true},
        {KoDbViewRep::kMerrow, KoDbViewRep::kDetailView, 0, true},
        {KoDbViewRep::kMerrow, KoDbViewRep::kOtherView, 20, false},
    };
    for (const Case& c : cases) {
        KoCvPreviewInfoQuery query = cube(c.source);
        query.setStandardCamera(c.type, Orient(c.orientation), &camera);
        EXPECT_EQ(near(query.eye(), {0, 0, 3}), c.taken) << c.source << " " << c.type;
    }
    KoCvPreviewInfoQuery query = cube(KoDbViewRep::kModelSpace);
    query.setStandardCamera(KoDbViewRep::kProjectedView, Orient(0), nullptr);
    EXPECT_TRUE(near(query.eye(), {2, -2, 2})); // no camera: north-east
}

TEST_F(PreviewSizing, ViewSizeOfTheExtentsInTheCamera) {
    double width = 0.0;
    double height = 0.0;
    KoCvPreviewInfoQuery file = cube(KoDbViewRep::kFile);
    // Orientation 0 looks at a 2 by 2 face, and 2 cm are 20 mm.
    ASSERT_EQ(file.computeViewSize(layout, KoDbViewRep::kBaseView, Orient(0), width, height,
                                   KoCorvaneObj::kUndefined, -1, nullptr),
              0);
    // A model file's centimetres in the drawing's millimetres.
    EXPECT_NEAR(width, 20.0, 1e-9);
    EXPECT_NEAR(height, 20.0, 1e-9);
    KoCvPreviewInfoQuery solids = cube(KoDbViewRep::kModelSpace);
    ASSERT_EQ(solids.computeViewSize(layout, KoDbViewRep::kBaseView, Orient(0), width, height,
                                     KoCorvaneObj::kCenter, 1, nullptr),
              0);
    EXPECT_NEAR(width, 2.0, 1e-9);
    EXPECT_NEAR(height, 2.0, 1e-9);

    // A box 4 wide, 2 deep, 1 high of solids, from the front: 4 by 1; the
    // view to its right (third angle) sees it 2 by 1. A section never turns.
    KoCvPreviewInfoQuery box(KoDbViewRep::kModelSpace);
    box.setModelExtents({0, 0, 0}, {4, 2, 1});
    // From the front the width runs along X (4). Placed to the right, the view is turned a quarter
    // about the vertical, so the width runs along Y (2) while the height stays on Z (1).
    ASSERT_EQ(box.computeViewSize(layout, KoDbViewRep::kBaseView, Orient(0), width, height,
                                  KoCorvaneObj::kRight, 1, nullptr),
              0);
    EXPECT_NEAR(width, 2.0, 1e-9);
    EXPECT_NEAR(height, 1.0, 1e-9);
    // Looks along +Y at the box's centre (2, 1, 0.5), so X is across and Z is up: 4 by 1. The turn
    // used above would have given 2 by 1.
    const KoDbViewRepCamera front({2, -5, 0.5}, {2, 1, 0.5}, {0, 0, 1});
    ASSERT_EQ(box.computeViewSize(layout, KoDbViewRep::kSectionView, Orient(0), width, height,
                                  KoCorvaneObj::kRight, 1, &front),
              0);
    EXPECT_NEAR(width, 4.0, 1e-9);
    EXPECT_NEAR(height, 1.0, 1e-9);

    // No layout, or a camera that looks nowhere: 1, the size untouched.
    width = height = 9.0;
    EXPECT_EQ(box.computeViewSize(KoDbObjectId::kNull, KoDbViewRep::kBaseView, Orient(0), width,
                                  height, KoCorvaneObj::kUndefined, -1, nullptr),
              1);
    // Eye and target coincide, so there is no direction to look along. Orientation 20 is needed
    // because a base view of solids ignores a given camera at 0.
    const KoDbViewRepCamera still({1, 1, 1}, {1, 1, 1}, {0, 0, 1});
    EXPECT_EQ(box.computeViewSize(layout, KoDbViewRep::kBaseView, Orient(20), width, height,
                                  KoCorvaneObj::kUndefined, -1, &still),
              1);
    // The direction is valid here, but with a zero up vector the width and height axes cannot be
    // formed.
    const KoDbViewRepCamera noUp({0, 0, 5}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(box.computeViewSize(layout, KoDbViewRep::kBaseView, Orient(20), width, height,
                                  KoCorvaneObj::kUndefined, -1, &noUp),
              1);
    EXPECT_EQ(width, 9.0);
    EXPECT_EQ(height, 9.0);
}

TEST_F(PreviewSizing, SourceQueryScalesThroughItsOwnPreviewInformation) {
    KoCvViewSourceDocInfoQuery plain;
    double scale = 0.0;
    EXPECT_EQ(plain.previewInfoQuery(), nullptr);
    EXPECT_EQ(plain.computeScaleToLayout(layout, KoDbViewRep::kBaseView, Orient(0), 1.0, scale), 1);

    KoCvViewSourceDocInfoQuery solids(KoDbViewRep::kModelSpace);
    ASSERT_NE(solids.previewInfoQuery(), nullptr);
    // Solids 60 by 80 from the front: a diagonal of 100 on paper of 400 at 1:1.
    solids.previewInfoQuery()->setModelExtents({0, 0, 0}, {60, 10, 80});
    // 60² + 80² is 100²; the depth of 10 lies along the line of sight and does not count. At 1:1
    // that is the quarter, so -1 says to keep the scale.
    EXPECT_EQ(solids.computeScaleToLayout(layout, KoDbViewRep::kBaseView, Orient(0), 1.0, scale),
              0);
    EXPECT_EQ(scale, -1.0);
    // At 0.5 the view covers only 50 of the wanted 100, so a new scale is due: 100 / 100 = 1. It
    // replaces the current scale and does not multiply it.
    EXPECT_EQ(solids.computeScaleToLayout(layout, KoDbViewRep::kBaseView, Orient(0), 0.5, scale),
              0);
    EXPECT_EQ(scale, 1.0);

    // Copies size with preview information of their own.
    KoCvViewSourceDocInfoQuery copy(solids);
    KoCvViewSourceDocInfoQuery assigned;
    // The target starts without preview information, so assignment has to create it, not only fill
    // it.
    assigned = solids;
    ASSERT_NE(copy.previewInfoQuery(), solids.previewInfoQuery());
    ASSERT_NE(assigned.previewInfoQuery(), solids.previewInfoQuery());
    copy.previewInfoQuery()->setModelExtents({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(near(solids.previewInfoQuery()->maximum(), {60, 10, 80}));
    EXPECT_TRUE(near(assigned.previewInfoQuery()->maximum(), {60, 10, 80}));
    assigned = plain;
    EXPECT_EQ(assigned.previewInfoQuery(), nullptr);
}

} // namespace

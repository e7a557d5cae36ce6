// The place jig's previews: their paper size, images from the preview helper
// and from model-space bodies, and the zone offsets worked out from the
// parent view.

#include "FakePlaceJigOwner.h"
#include "ViewEditorFixture.h"
#include "ViewEditorServerFixture.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "editor/KoCvViewPreviewHelper.h"
#include "geomentobj/KoViewImage.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoGiTransientTesting.h"
#include "kocore/KoGsFunctions.h"
#include "kodb/KoGiImageBGRA32.h"
#include "kodrawbridge/KoGsManager.h"
#include "kodrawbridge/testing.h"
#include "koge/KoGeLineSeg3d.h"
#include "kopal/testing.h"
#include "support/ModelSpaceBodies.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoCvImageUtil.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/KoMerrowServiceHostScript.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "win/Paths.h"

#include <cmath>

namespace {

KoDbExtents box(double x0, double y0, double x1, double y1) {
    KoDbExtents extents;
    extents.set({x0, y0, 0.0}, {x1, y1, 0.0});
    return extents;
}

// Counts the fully opaque pixels, which is how the tests see that something was drawn. A null
// image counts as 0, because the loop condition tests the pointer first. The width is widened
// before multiplying, so the product is not worked out in a narrower type.
std::size_t litPixels(const KoGiImageBGRA32* image) {
    std::size_t lit = 0;
    for (std::size_t i = 0; image && i < std::size_t{image->width()} * image->height(); ++i)
        lit += image->image()[i].alpha == 255;
    return lit;
}

// The graphics host the module installs for the object library's images.
class TestGsHost final : public KoCvImageUtil::GsHost {
public:
    KoGsManager* gsManager() override { return kogsGetGsManager(nullptr); }
    // The manager is looked up on each call and not kept, so switching it off in the middle of a
    // test takes effect at once; without one the kernel is null.
    KoGsGraphicsKernel* acquireGraphicsKernel() override {
        KoGsManager* manager = gsManager();
        return manager ? manager->acquireGraphicsKernel({{0x1EBB363D22550AAAull}}) : nullptr;
    }
    void releaseGraphicsKernel(KoGsGraphicsKernel* kernel) override {
        if (KoGsManager* manager = gsManager())
            manager->releaseGraphicsKernel(kernel);
    }
};

// A jig of the fake owner's command on a document of its own.
class PlaceJigPreviewTest : public ViewEditorTest {
protected:
    void SetUp() override {
        ViewEditorTest::SetUp();
        owner.editor = editor.get();
        info.setLayoutId(testviews::layoutNamed(mDocument->database()));
        // The expected offsets are worked out in server units and multiplied by this factor to
        // reach the drawing's units.
        factor = KoDbViewRepUtil::getUnitConversionFactor(mDocument->database());
    }
    void TearDown() override {
        // A test that turned the graphics manager off leaves it so, and the setting is global.
        kotest::setGsManagerAvailable(true);
        kotest::resetGsHost();
        ViewEditorTest::TearDown();
    }

    // A view rep on the layout at the centre, seen by the camera (server units).
    KoDbObjectId viewRep(const KoGePoint3d& centre, const KoDbViewRepCamera& camera, double scale,
                         const KoDbObjectId& parent = KoDbObjectId::kNull) {
        KoDbViewRepInfo made = testviews::info(mDocument->database(), KoDbViewRep::kFile, parent);
        made.setCenter(centre);
        made.setEye(camera.eye());
        made.setTarget(camera.target());
        made.setUpVector(camera.upVector());
        // The scale goes into both the info and the block's bytes below, so that the two agree.
        made.setScale(scale);
        return testviews::make(made, testviews::blockBytes(1, {{{0, 0, 0}, {1, 0, 0}}}, scale));
    }

    FakePlaceJigOwner owner{nullptr, &info};
    KoDbViewRepInfo base;
    double factor = 1.0;
};

// Looks straight down on the origin with y up, so x and y in the view equal x and y in the model.
const KoDbViewRepCamera kTop({0, 0, 10}, {0, 0, 0}, {0, 1, 0});

// The preview starts with a paper size of 7 by 3 and no frame flag. When it is kept, buildPreview
// has left both alone; in the other cases it has become a frame with a size of its own.
TEST_F(PlaceJigPreviewTest, ACutViewWithoutItsCutLineKeepsItsImagePreview) {
    struct Case {
        KoDbViewRep::ViewType type;
        int previewType;
        bool withCurves;
        bool kept;
    };
    const Case cases[] = {
        {KoDbViewRep::kSectionView, 1, false, true},  {KoDbViewRep::kDetailView, 1, false, true},
        {KoDbViewRep::kSectionView, 0, false, false}, // a frame needs no cut line
        {KoDbViewRep::kSectionView, 1, true, false},  {KoDbViewRep::kBaseView, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " type " << c.previewType);
        info.setViewType(c.type);
        // The info is shared by the cases, so the curve of an earlier one is taken out first.
        info.setCutCurves({});
        if (c.withCurves)
            info.setCutCurves(
                {std::make_shared<KoGeLineSeg3d>(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0))});
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kSection);
        KoCvViewPreview preview;
        preview.paperWidth = 7.0;
        preview.paperHeight = 3.0;
        jig.buildPreview(&preview, 1, c.previewType, false);
        EXPECT_EQ(preview.paperWidth == 7.0 && preview.paperHeight == 3.0, c.kept);
        EXPECT_EQ((preview.displayFlags & KoCvViewPreview::kFrame) == 0, c.kept);
    }
}

// The size query fails, and buildPreview then keeps the 5 by 6 already there while it still marks
// the preview as a frame. Once a usable orientation is set, the same preview takes the queried
// width and height.
TEST_F(PlaceJigPreviewTest, ASizeQueryWithoutAnUpVectorKeepsThePaperSize) {
    // A custom orientation whose camera is all zero gives the size query
    // nothing to look along: no up comes back.
    for (KoDbViewRep::SourceType source : {KoDbViewRep::kModelSpace, KoDbViewRep::kMerrow}) {
        SCOPED_TRACE(source);
        info.setSourceType(source);
        info.setViewOrientType(KoDbViewRep::kCustomOrient);
        info.setEye({0, 0, 0});
        info.setTarget({0, 0, 0});
        info.setUpVector({0, 0, 0});
        owner.extents.set({0, 0, 0}, {10, 10, 10});
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
        KoCvViewPreview preview;
        preview.paperWidth = 5.0;
        preview.paperHeight = 6.0;
        double w = 0, h = 0;
        KoDbViewRepCamera camera;
        EXPECT_FALSE(jig.computePreviewSize(1, w, h, camera));
        jig.buildPreview(&preview, 1, 0, false);
        EXPECT_EQ(preview.paperWidth, 5.0);
        EXPECT_EQ(preview.paperHeight, 6.0);
        EXPECT_TRUE(preview.displayFlags & KoCvViewPreview::kFrame);

        // With a camera the size is the query's, at the view's scale.
        info.setViewOrientType(KoDbViewRep::ViewOrientType(0));
        info.setScale(2.0);
        EXPECT_TRUE(jig.computePreviewSize(1, w, h, camera));
        EXPECT_FALSE(camera.upVector().isZeroLength());
        jig.buildPreview(&preview, 1, 0, false);
        EXPECT_EQ(preview.paperWidth, w);
        EXPECT_EQ(preview.paperHeight, h);
        EXPECT_GT(w * h, 0.0);
        // Back to 1, so that the scale set for this source does not carry over to the next.
        info.setScale(1.0);
    }
}

// A frame preview gives the size of the view on paper, and the rendered image must be 1.2 times
// that each way. Pixels are that larger size times the pixels per drawing unit, cut down to a
// whole number.
TEST_F(PlaceJigPreviewTest, AModelSpacePreviewIsRenderedLargerAtTheDrawingsResolution) {
    TestGsHost graphics;
    KoCvImageUtil::GsHost::set(&graphics);
    testbodies::add(mDocument->database(), testbodies::box(0, 0, 0, 20, 10, 5));
    info.setSourceType(KoDbViewRep::kModelSpace);
    info.setViewType(KoDbViewRep::kBaseView);
    KoDbExtents solids;
    solids.set({0, 0, 0}, {20, 10, 5});
    owner.extents = solids;
    struct Case {
        int measurement;
        int resolution;
        double pixelsPerUnit; // a metric drawing's resolution is per inch
    };
    // A metric drawing divides by 25.4 and drops the fraction: 254 gives 10, and 300 gives 11.8,
    // so 11. The other kind takes the resolution as it is, so 5 stays 5.
    const Case cases[] = {{1, 254, 10.0}, {1, 300, 11.0}, {0, 5, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measurement << " " << c.resolution);
        mDocument->database()->setMeasurement(std::int16_t(c.measurement));
        info.setDpiResolutionType(c.resolution);
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
        KoCvViewPreview frame;
        jig.buildPreview(&frame, 0, 0, false);
        ASSERT_GT(frame.paperWidth, 0.0);
        KoCvViewPreview preview;
        jig.buildPreview(&preview, 0, 1, false);
        EXPECT_FALSE(preview.displayFlags & KoCvViewPreview::kFrame);
        EXPECT_DOUBLE_EQ(preview.paperWidth, 1.2 * frame.paperWidth);
        EXPECT_DOUBLE_EQ(preview.paperHeight, 1.2 * frame.paperHeight);
        EXPECT_EQ(preview.imagePixelWidth, std::uint32_t(c.pixelsPerUnit * preview.paperWidth));
        EXPECT_EQ(preview.imagePixelHeight, std::uint32_t(c.pixelsPerUnit * preview.paperHeight));
        EXPECT_GT(litPixels(preview.image()), 20u) << "the box's edges are drawn";
    }

    // Without a graphics manager: a frame of the view's size.
    kotest::setGsManagerAvailable(false);
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
    KoCvViewPreview frame;
    jig.buildPreview(&frame, 0, 0, false);
    KoCvViewPreview preview;
    jig.buildPreview(&preview, 0, 1, false);
    // An image was asked for; with nothing to render it, the preview falls back to the plain frame
    // size without the factor 1.2.
    EXPECT_TRUE(preview.displayFlags & KoCvViewPreview::kFrame);
    EXPECT_EQ(preview.image(), nullptr);
    EXPECT_EQ(preview.paperWidth, frame.paperWidth);
}

// Two boxes are in model space, but the parent view's block names the handle of one of them. The
// preview of the new view must load that body alone, so the owner is told of one id and the helper
// holds one transient body.
TEST_F(PlaceJigPreviewTest, AViewOfAServerComputedModelSpaceViewRendersTheParentsBodies) {
    TestGsHost graphics;
    KoCvImageUtil::GsHost::set(&graphics);
    kotest::setMerrowDoc(true); // no server preview view or body overrides to write
    KoDbDatabase* database = mDocument->database();
    const KoDbObjectId shown = testbodies::add(database, testbodies::box(0, 0, 0, 20, 10, 5));
    testbodies::add(database, testbodies::box(100, 0, 0, 110, 10, 5));
    KoDbViewRepInfo parentInfo = testviews::info(database, KoDbViewRep::kModelSpace);
    const KoDbObjectId parent = testviews::make(
        parentInfo,
        testviews::blockBytes(9, {{{0, 0, 0}, {20, 0, 0}, true, shown.handle().value(), 1}}));
    info.setSourceType(KoDbViewRep::kModelSpace);
    info.setViewType(KoDbViewRep::kProjectedView);
    info.setParentViewRepId(parent);
    info.setDpiResolutionType(254);
    owner.extents.set({0, 0, 0}, {20, 10, 5});
    // Makes sure the views are set up for the path under test, where the bodies come from the
    // parent's stored block.
    ASSERT_TRUE(KoDbViewRepUtil::needLoadBodiesFromBrk(info.viewType(), parent));
    {
        // The jig lives in this block, so it is gone before the document setting is put back
        // below.
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
        KoCvViewPreview preview;
        jig.buildPreview(&preview, 1, 1, false);
        ASSERT_EQ(owner.solidBodies.length(), 1);
        EXPECT_EQ(owner.solidBodies[0], shown);
        EXPECT_EQ(info.projectedViewZoneType(), KoCorvaneObj::kRight);
        EXPECT_GT(litPixels(preview.image()), 20u);
        EXPECT_EQ(jig.previewHelper()->renderBodies().transientBodies().length(), 1);
    }
    // A parent of its own bodies needs nothing from the server.
    EXPECT_FALSE(KoDbViewRepUtil::needLoadBodiesFromBrk(KoDbViewRep::kBaseView, parent));
    kotest::setMerrowDoc(false);
}

// The zone's line through the parent's centre (2, 3) decides the offset. Zone 1 runs along x, so
// the point nearest the origin is (0, 3); zone 3 runs along y and gives (2, 0). The diagonal of
// zone 2 is followed back by 2.5 each way, to (-0.5, 0.5).
TEST_F(PlaceJigPreviewTest, ProjectedViewsAlignDiagonallyWithTheParent) {
    // The parent's target (2, 3) lands on its centre; the new view looks
    // down on the origin, so the parent's centre sits at (2, 3) f s in it.
    const double s = 0.5;
    const KoDbViewRepCamera parentCamera({2, 3, 10}, {2, 3, 0}, {0, 1, 0});
    info.setViewType(KoDbViewRep::kProjectedView);
    base.setViewRepId(viewRep({100, 50, 0}, parentCamera, s));
    base.setScale(s);
    owner.baseInfo = &base;
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
    const KoGePoint3d origin;
    struct Case {
        int zone;
        double x, y; // the alignment offset, in units of f s
    };
    // (1, 1) through (2, 3): closest to the origin at (-0.5, 0.5); (-1, 1): (2.5, 2.5).
    const Case cases[] = {{2, -0.5, 0.5}, {4, 2.5, 2.5}, {1, 0.0, 3.0}, {3, 2.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // The image box is centred on the origin and so adds nothing of its own to the offset.
        jig.computeZoneOffsets(c.zone, kTop, box(-1, -1, 1, 1), &origin);
        const KoGeVector3d image = jig.zoneOffset(c.zone, true); // centred image: -alignment
        EXPECT_NEAR(image.x, -c.x * factor * s, 1e-9);
        EXPECT_NEAR(image.y, -c.y * factor * s, 1e-9);
    }

    // Without a parent view rep the offsets stay as they were.
    base.setViewRepId(KoDbObjectId::kNull);
    // This box is off centre and would change the result if it were used; the value below is the
    // one stored for zone 2 by the loop.
    jig.computeZoneOffsets(2, kTop, box(5, 5, 9, 9), &origin);
    EXPECT_NEAR(jig.zoneOffset(2, true).x, 0.5 * factor * s, 1e-9);
}

// The jig is given each reference point by hand, then a null one, and the null call must give the
// same offset as the expected point. Zones 3 and 7 look to the root view's target, the corner
// zones 2 and 8 to the base info's.
TEST_F(PlaceJigPreviewTest, TheReferenceComesFromTheRootInSideZonesAndTheBaseInCorners) {
    const KoGePoint3d rootTarget(4, 1, 0), baseTarget(-3, 2, 0);
    const KoDbObjectId root = viewRep({50, 50, 0}, {{4, 1, 10}, rootTarget, {0, 1, 0}}, 1.0);
    // Its own target (7, 7) is neither of the expected points, so an offset taken from the stored
    // parent's camera would fail the comparison.
    const KoDbObjectId parent =
        viewRep({150, 50, 0}, {{7, 7, 10}, {7, 7, 0}, {0, 1, 0}}, 1.0, root);
    info.setViewType(KoDbViewRep::kProjectedView);
    base.setViewRepId(parent);
    base.setTarget(baseTarget);
    owner.baseInfo = &base;
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
    struct Case {
        int zone;
        KoGePoint3d expected, other;
    };
    const Case cases[] = {{3, rootTarget, baseTarget},
                          {7, rootTarget, baseTarget},
                          {2, baseTarget, rootTarget},
                          {8, baseTarget, rootTarget}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const KoDbExtents image = box(0, 0, 2, 2);
        jig.computeZoneOffsets(c.zone, kTop, image, &c.expected);
        const KoGeVector3d given = jig.zoneOffset(c.zone, false);
        jig.computeZoneOffsets(c.zone, kTop, image, &c.other);
        const KoGeVector3d wrong = jig.zoneOffset(c.zone, false);
        jig.computeZoneOffsets(c.zone, kTop, image, nullptr);
        const KoGeVector3d found = jig.zoneOffset(c.zone, false);
        EXPECT_TRUE(found.isEqualTo(given));
        // Guards the check above: if both references led to the same offset, equality would prove
        // nothing.
        EXPECT_FALSE(found.isEqualTo(wrong));
    }
}

// The host returns a picture of 2 by 1 pixels whose extents are a single point. A size taken from
// them would be 0 by 0, so width and height become 1 each, while the pixel size stays that of the
// picture.
TEST_F(PlaceJigPreviewTest, ZeroSizeImageExtentsOfACloudDesignGiveAUnitPaperSize) {
    const std::string folder = win::newPrivateFolder("korv-jigcloud-");
    ASSERT_FALSE(folder.empty());
    kotest::ScriptedServiceHost host;
    host.setWorkingDirectory(KoString(win::fromUtf8(folder)));
    KoViewImage picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {1, 2, 3, 255, 10, 20, 30, 255};
    host.setRenderedImage(picture.toBytes(), box(3, 4, 3, 4));
    kotest::setMerrowServiceHost(&host);
    info.setSourceType(KoDbViewRep::kMerrow);
    info.setSourceKey(KoString(L"design7"));
    info.setFullFileName(KoString(L"design7"));
    info.setViewType(KoDbViewRep::kBaseView);
    owner.extents = box(0, 0, 10, 10);
    {
        // Inside a block, so that the jig is destroyed while the host and its folder are still
        // there.
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
        KoCvViewPreview preview;
        jig.buildPreview(&preview, 1, 1, false);
        ASSERT_NE(preview.image(), nullptr);
        EXPECT_EQ(preview.imagePixelWidth, 2u);
        EXPECT_FALSE(preview.displayFlags & KoCvViewPreview::kFrame);
        EXPECT_EQ(preview.imageWidth, 1.0);
        EXPECT_EQ(preview.imageHeight, 1.0);
        EXPECT_EQ(preview.paperWidth, 1.0);
        EXPECT_EQ(preview.paperHeight, 1.0);
    }
    kotest::setMerrowServiceHost(nullptr);
    std::filesystem::remove_all(folder);
}

// The jig gives out a helper before cleanup() and null after it, so a later refresh that wants
// images turns the parent's preview into a frame.
TEST_F(PlaceJigPreviewTest, ACleanedUpJigMakesNoHelperAgain) {
    kotest::resetTransients();
    {
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
        auto parent = std::make_unique<KoCvViewPlaceJig::ViewPositionInfo>(KoGePoint3d(), 1);
        jig.setParentPosition(std::move(parent));
        ASSERT_NE(jig.previewHelper(), nullptr);
        jig.cleanup();
        owner.displayType = 1;
        jig.refreshPreviews();
        EXPECT_EQ(jig.previewHelper(), nullptr);
        EXPECT_TRUE(jig.parentPosition()->preview->displayFlags & KoCvViewPreview::kFrame);
    }
    EXPECT_EQ(kotest::transientMisuses(), 0) << "a preview never shown is not drawn again";
}

// Image previews of a model file from the stand-in model server.
class PlaceJigServerPreviewTest : public ViewEditorServerTest {
protected:
    void SetUp() override {
        ViewEditorServerTest::SetUp();
        owner.editor = editor.get();
        info.setFullFileName(KoString(win::fromUtf8(mBracket.string())));
        info.setViewType(KoDbViewRep::kBaseView);
        info.setSheetId(mSheet);
        info.setScale(1.0);
        info.setDpiResolutionType(96);
        info.setLayoutId(testviews::layoutNamed(database()));
    }

    static constexpr int kCreateViewShadedImage = 23;
    FakePlaceJigOwner owner{nullptr, &info};
};

// One preview is reused for every zone, so each build must replace the image and size of the one
// before. The order 1, 5, 1, 5, 3 visits two zones twice, and only the first visit may render,
// which gives 3 renders.
TEST_F(PlaceJigServerPreviewTest, EachZoneRendersOnceAndComesBackFromTheCache) {
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
    // Turns the image's extents, in server units, into the size on paper.
    const double k = KoDbViewRepUtil::getUnitConversionFactor(database()) * info.scale();
    KoCvViewPreview preview;
    for (int zone : {1, 5, 1, 5, 3}) {
        SCOPED_TRACE(zone);
        jig.buildPreview(&preview, zone, 1, false);
        ASSERT_NE(preview.image(), nullptr);
        EXPECT_FALSE(preview.displayFlags & KoCvViewPreview::kFrame);
        EXPECT_GT(litPixels(preview.image()), 20u) << "the bracket's edges";
        KoString path;
        KoDbViewRepCamera camera;
        KoDbExtents extents;
        // Asks for the image that buildPreview has just used; a miss here would render again and
        // spoil the count below.
        ASSERT_TRUE(
            jig.previewHelper()->getPreviewImage(&info, zone, 0, 96, path, camera, extents));
        EXPECT_NEAR(preview.imageWidth, (extents.maxPoint().x - extents.minPoint().x) * k, 1e-9);
        EXPECT_NEAR(preview.imageHeight, (extents.maxPoint().y - extents.minPoint().y) * k, 1e-9);
    }
    EXPECT_EQ(jig.previewHelper()->renders(), 3) << "zones 1, 5 and 3, each once";

    // A frame preview asks the server for no image.
    KoCvViewPreview frame;
    // Zone 7 has not been built before, so an image request would raise the count to 4.
    jig.buildPreview(&frame, 7, 0, false);
    EXPECT_TRUE(frame.displayFlags & KoCvViewPreview::kFrame);
    EXPECT_EQ(frame.image(), nullptr);
    EXPECT_EQ(jig.previewHelper()->renders(), 3);
}

// The pointer visits zones 1, 5, 1 and 3 in a single drag, and the image of the first is rendered
// once. The view clicked at (50, 80) is the one kept.
TEST_F(PlaceJigServerPreviewTest, ADragRendersEachNewZoneOnceAndPlacesTheImage) {
    info.setViewType(KoDbViewRep::kProjectedView);
    owner.displayType = 1;
    kotest::resetTransients();
    // Zones 1, 5, back to 1, then a click in zone 3; then Enter.
    kotest::answer(L"80,50;20,50;80,50;50,80");
    kotest::answerEnter();
    // Calls made before the run are subtracted, so the 3 below is the run's own.
    const int before = callsOf(kCreateViewShadedImage);
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
    auto parent = std::make_unique<KoCvViewPlaceJig::ViewPositionInfo>(KoGePoint3d(50, 50, 0), -1);
    parent->extents = box(40, 45, 60, 55);
    jig.setParentPosition(std::move(parent));
    EXPECT_EQ(jig.run(), 0);
    EXPECT_EQ(callsOf(kCreateViewShadedImage) - before, 3) << "zone 1 again came from the cache";
    ASSERT_EQ(jig.placedViews().size(), 1u);
    const KoCvViewPreview& placed = *jig.placedViews().front()->preview;
    EXPECT_NE(placed.image(), nullptr);
    EXPECT_FALSE(placed.displayFlags & KoCvViewPreview::kFrame);
    EXPECT_EQ(kotest::transientMisuses(), 0);
}

} // namespace

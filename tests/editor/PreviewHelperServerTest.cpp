// The preview helper of a model file against the stand-in model server: one
// image per zone, then answers from its cache; every change of the preview
// view makes every zone render again, into files of its own.

#include "ViewEditorServerFixture.h"

#include "editor/KoCvViewPreviewHelper.h"
#include "kodb/KoGiImageBGRA32.h"
#include "velmirobj/KoCvImageUtil.h"

#include <set>

#include <sys/stat.h>

namespace {

// Runs the preview helper for a model file against a model server and compares its render count
// with what the cache should have saved. The base fixture provides the model, the document and the
// sheet, and info describes the view to preview. Most tests call pass(), change one thing, and
// call it again: a changed view property costs nine more renders, a lost image just one. The last
// test follows the temporary preview view, which lives as long as its helper.
class PreviewHelperServerTest : public ViewEditorServerTest {
protected:
    // The base class has to run first, because the model's path and the sheet id come from it.
    void SetUp() override {
        ViewEditorServerTest::SetUp();
        info.setFullFileName(KoString(win::fromUtf8(mBracket.string())));
        info.setViewType(KoDbViewRep::kBaseView);
        info.setSheetId(mSheet);
        info.setScale(1.0);
    }

    // One pass over the nine zones: each one's image file.
    std::vector<std::string> pass(KoCvViewPreviewHelper& helper) {
        std::vector<std::string> files;
        for (int zone = 0; zone <= 8; ++zone) {
            KoString path;
            KoDbViewRepCamera camera;
            KoDbExtents extents;
            // A failure is noted without leaving the loop, as a function that returns a value
            // can't use the fatal form. The path is added even then, so the index in the result is
            // always the zone.
            EXPECT_TRUE(helper.getPreviewImage(&info, zone, 0xFF0000, 96, path, camera, extents))
                << "zone " << zone;
            files.push_back(path.toUtf8());
        }
        return files;
    }
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }
};

// The first pass costs nine renders and the second none, with the same paths in the same order.
// Nine different paths show that no zone overwrites another's image.
TEST_F(PreviewHelperServerTest, ASecondPassOverTheZonesRendersNothing) {
    KoCvViewPreviewHelper helper(1);
    const std::vector<std::string> first = pass(helper);
    EXPECT_EQ(helper.renders(), 9);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 9u) << "one file per entry";
    for (const std::string& file : first) {
        ASSERT_TRUE(exists(file));
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        // The mask leaves out the file type bits and keeps the permissions: reading and writing
        // for the owner, nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        struct stat folder {};
        ASSERT_EQ(::stat(std::filesystem::path(file).parent_path().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the images' folder is private";
    }
    EXPECT_EQ(pass(helper), first);
    EXPECT_EQ(helper.renders(), 9);

    // Real pixels of the view's lines, in the colour asked for.
    KoGiImageBGRA32 image;
    ASSERT_TRUE(KoCvImageUtil::convertImageToBGRA(KoString(win::fromUtf8(first[1])), image));
    std::size_t lit = 0;
    // Counts opaque pixels with full red, the colour 0xFF0000 that pass() asks for. An image
    // without lines in that colour would stay at or below the small limit.
    for (std::size_t i = 0; i < std::size_t{image.width()} * image.height(); ++i)
        lit += image.image()[i].alpha == 255 && image.image()[i].red == 0xFF;
    // The converted pixels are released by hand, as soon as the count is done.
    KoGiImageBGRA32::freePixels(image.image());
    EXPECT_GT(lit, 20u);
}

// The scale belongs to the one preview view that the zones share, so a change makes all nine
// cached images stale at once. Dropping just the entry asked for first would give 10 renders
// instead of 18.
TEST_F(PreviewHelperServerTest, AScaleChangeRendersEveryZoneAgainIntoNewFiles) {
    KoCvViewPreviewHelper helper(1);
    const std::vector<std::string> before = pass(helper);
    info.setScale(2.0);
    const std::vector<std::string> after = pass(helper);
    EXPECT_EQ(helper.renders(), 18) << "every zone, not only the first one asked";
    EXPECT_EQ(helper.viewData().scale, 2.0);
    // Stale images are deleted, not left beside the new ones.
    const std::filesystem::path folder = std::filesystem::path(before[0]).parent_path();
    // Counts the entries of the images' folder: with stale images left behind there would be up to
    // 18.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              9);
    for (const std::string& file : after)
        EXPECT_TRUE(exists(file));
    // The new scale is now the cached one, so a third pass renders nothing.
    EXPECT_EQ(pass(helper), after);
    EXPECT_EQ(helper.renders(), 18);
}

// The orientation counts as a change of the view just as the scale does: 9 renders before it and 9
// after.
TEST_F(PreviewHelperServerTest, AnOrientationChangeRendersEveryZoneAgain) {
    KoCvViewPreviewHelper helper(1);
    pass(helper);
    info.setViewOrientType(KoDbViewRep::ViewOrientType(1));
    pass(helper);
    EXPECT_EQ(helper.renders(), 18);
}

// A cache entry is good only while its image exists on disk. Losing zone 3 costs one render, 10 in
// all, and the other eight paths stay the same.
TEST_F(PreviewHelperServerTest, AMissingFileRendersAgainAndTheOthersStay) {
    KoCvViewPreviewHelper helper(1);
    const std::vector<std::string> first = pass(helper);
    std::filesystem::remove(first[3]);
    const std::vector<std::string> second = pass(helper);
    EXPECT_EQ(helper.renders(), 10);
    // Only its existence is checked; the new image may have another name.
    EXPECT_TRUE(exists(second[3]));
    for (int zone : {0, 1, 2, 4, 5, 6, 7, 8})
        EXPECT_EQ(second[zone], first[zone]);
}

// This kind of preview refuses zone 0 without rendering, so the count starts at 0. Zones 1 and 5
// cost one render each, and the return to zone 1 costs none.
TEST_F(PreviewHelperServerTest, ProjectedPreviewHasNoImageInTheCentre) {
    KoCvViewPreviewHelper helper(2);
    KoString path;
    KoDbViewRepCamera camera;
    KoDbExtents extents;
    EXPECT_FALSE(helper.getPreviewImage(&info, 0, 0, 96, path, camera, extents));
    EXPECT_EQ(helper.renders(), 0);
    EXPECT_TRUE(helper.getPreviewImage(&info, 1, 0, 96, path, camera, extents));
    EXPECT_EQ(helper.renders(), 1);
    // Out of zone 1 and back: the cached image.
    EXPECT_TRUE(helper.getPreviewImage(&info, 5, 0, 96, path, camera, extents));
    KoString again;
    EXPECT_TRUE(helper.getPreviewImage(&info, 1, 0, 96, again, camera, extents));
    EXPECT_EQ(helper.renders(), 2);
}

// The view's id is kept outside the block so that it can be looked up after the helper is gone.
// The lookup inside the block has to succeed first, or the later failure would not show that the
// view was deleted.
TEST_F(PreviewHelperServerTest, ModelExtentsAndThePreviewViewGoWithTheHelper) {
    KoDbExtents extents;
    std::uint64_t view = 0;
    {
        KoCvViewPreviewHelper helper(1);
        ASSERT_TRUE(helper.getModelExtents(&info, extents));
        EXPECT_LT(extents.minPoint().x, extents.maxPoint().x);
        view = helper.previewViewId();
        ASSERT_NE(view, 0u);
        kobk::ViewData data;
        EXPECT_EQ(drawings().getDrawingViewDataById(doc(), view, true, data, nullptr), KoCv::eOk);
    }
    kobk::ViewData data;
    EXPECT_NE(drawings().getDrawingViewDataById(doc(), view, true, data, nullptr), KoCv::eOk)
        << "the preview view is deleted with the helper";
    KoCvViewPreviewHelper none(1);
    // A model space source has no model file to measure, so the call fails.
    info.setSourceType(KoDbViewRep::kModelSpace);
    EXPECT_FALSE(none.getModelExtents(&info, extents));
}

} // namespace

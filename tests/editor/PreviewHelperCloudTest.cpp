// The preview helper of a cloud design: images from the service host, cached
// per zone and camera, named in the host's folder.

#include "editor/KoCvViewPreviewHelper.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoMerrowServiceHostScript.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <filesystem>

namespace {

// Runs the preview helper for a cloud design against a scripted service host that returns a fixed
// image. The fixture registers the host, gives it a private working folder and describes the
// design in info, which the tests change between calls. Requests go through image(), and the
// host's call list shows whether the helper rendered or answered from its cache. The host is
// registered by address, so it is unregistered before the fixture is destroyed.
class PreviewHelperCloudTest : public PlatformTest {
protected:
    // The source type is what sends the helper to the service host. The expected paths put the
    // image's name directly after mFolder.
    void SetUp() override {
        PlatformTest::SetUp();
        mFolder = win::newPrivateFolder("korv-cloud-");
        ASSERT_FALSE(mFolder.empty());
        host.setWorkingDirectory(KoString(win::fromUtf8(mFolder)));
        // Two pixels of the image format, as the host would render them.
        host.setRenderedImage({'K', 'V', 'I',  'M',  1,    0,    0, 0, 2, 0,   0,  0,  1,  0,
                               0,   0,   0x9c, 0x9d, 0x37, 0x0d, 1, 2, 3, 255, 10, 20, 30, 128},
                              KoDbExtents());
        kotest::setMerrowServiceHost(&host);
        info.setSourceType(KoDbViewRep::kMerrow);
        info.setSourceKey(KoString(L"design42"));
        info.setFullFileName(KoString(L"design42"));
        info.setViewType(KoDbViewRep::kBaseView);
    }
    // The host is withdrawn first, so that nothing can reach it or its folder once the folder is
    // deleted.
    void TearDown() override {
        kotest::setMerrowServiceHost(nullptr);
        std::filesystem::remove_all(mFolder);
        PlatformTest::TearDown();
    }

    // Counts over the whole test, since the call list is never cleared; other operations in it are
    // skipped.
    int renders() const {
        int count = 0;
        for (const auto& call : host.calls())
            count += call.operation == "renderPreviewImage";
        return count;
    }
    // The camera is taken by value because front and top are constant and the helper gets a
    // variable of its own. Colour and resolution stay fixed, so they can't be the cause of a new
    // render.
    bool image(KoCvViewPreviewHelper& helper, int zone, KoDbViewRepCamera camera,
               KoString* path = nullptr) {
        KoString file;
        KoDbExtents extents;
        const bool made = helper.getPreviewImage(&info, zone, 0, 96, file, camera, extents);
        if (path != nullptr)
            *path = file;
        return made;
    }

    kotest::ScriptedServiceHost host;
    KoDbViewRepInfo info;
    std::string mFolder;
    const KoDbViewRepCamera front{{0, -10, 0}, {0, 0, 0}, {0, 0, 1}};
    const KoDbViewRepCamera top{{0, 0, 10}, {0, 0, 0}, {0, 1, 0}};
};

// The name holds the camera's position, target and up vector with six decimals, then the zone's
// name. Going back and forth between two cameras stays at two renders, so a new image doesn't push
// out the zone's earlier one.
TEST_F(PreviewHelperCloudTest, OneImagePerZoneAndCamera) {
    KoCvViewPreviewHelper helper(1);
    KoString path;
    ASSERT_TRUE(image(helper, 1, front, &path));
    EXPECT_EQ(path.toUtf8(), mFolder + "design42_(0.000000,-10.000000,0.000000)_"
                                       "(0.000000,0.000000,0.000000)_(0.000000,0.000000,1.000000)"
                                       "_Right.png");
    EXPECT_TRUE(std::filesystem::exists(path.toUtf8()));
    EXPECT_TRUE(image(helper, 1, front));
    EXPECT_EQ(renders(), 1) << "the same camera again: cached";
    EXPECT_TRUE(image(helper, 1, top));
    EXPECT_EQ(renders(), 2) << "another camera in the zone: a second image";
    EXPECT_EQ(helper.cachedImages(), 2u);
    EXPECT_TRUE(image(helper, 1, front));
    EXPECT_TRUE(image(helper, 1, top));
    EXPECT_EQ(renders(), 2);

    // Another design under the same zone and camera is not the cached one.
    info.setSourceKey(KoString(L"design43"));
    EXPECT_TRUE(image(helper, 1, front));
    // Only the source key was changed, not the file name, so the key has to be part of the
    // comparison.
    EXPECT_EQ(renders(), 3);
}

// The copy has a fixed name, so automation can find it without knowing the camera or zone.
TEST_F(PreviewHelperCloudTest, AutomationGetsACopyBesideTheImage) {
    host.setAnswer(kotest::ScriptedServiceHost::Query::automationQueryB, true);
    KoCvViewPreviewHelper helper(1);
    ASSERT_TRUE(image(helper, 0, front));
    EXPECT_TRUE(std::filesystem::exists(mFolder + "preview_for_automation.png"));
}

TEST_F(PreviewHelperCloudTest, WithoutAHostOrAnImageNothingIsCached) {
    KoCvViewPreviewHelper helper(1);
    kotest::setMerrowServiceHost(nullptr);
    EXPECT_FALSE(image(helper, 1, front));
    // The host is back, so the second failure comes from the empty working folder alone.
    kotest::setMerrowServiceHost(&host);
    host.setWorkingDirectory(KoString());
    EXPECT_FALSE(image(helper, 1, front));
    EXPECT_EQ(helper.cachedImages(), 0u);
}

// For a section the name is made from the direction and the constraint, without camera or zone.
// Zones 7 and 2 therefore share one render, and turning the direction causes the second.
TEST_F(PreviewHelperCloudTest, SectionImagesAreKeyedByTheirSide) {
    KoCvViewPreviewHelper helper(3);
    info.setViewType(KoDbViewRep::kSectionView);
    info.setIsSectionViewDirectionLeft(true);
    info.setSectionConstrainTo(kobk::ViewEnums::ESectionConstrainTo(1));
    KoString path;
    ASSERT_TRUE(image(helper, 7, front, &path));
    EXPECT_EQ(path.toUtf8(), mFolder + "design42_SectionViewLeftFirst.png");
    // Any zone of the same side is the same image.
    EXPECT_TRUE(image(helper, 2, front));
    EXPECT_EQ(renders(), 1);
    info.setIsSectionViewDirectionLeft(false);
    EXPECT_TRUE(image(helper, 2, front));
    EXPECT_EQ(renders(), 2);
}

} // namespace

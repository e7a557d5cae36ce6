// The view-computation library stand-in: what it holds per view key and how
// re-keying and deleting move it, the body-override file it writes, its call
// log with the arguments as they were at the call, and what it does not
// compute.

#include "vizorra/Vizorra.h"
#include "platform/kodb/ScratchFolder.h"
#include "vizorra/testing.h"
#include "win/Utf16.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class VizorraTest : public ScratchFolderTest {
protected:
    // The view with key 0 gets one of everything the library holds per view. Views 8 and 9 have
    // default data, and the third argument makes view 0 their parent.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // A scale that can be recognised when the data is read back under another key.
        data.scale = 2.5;
        kotest::addVizorraView(library, 0, 0, data);
        kotest::addVizorraView(library, 8, 0, kobk::ViewData());
        kotest::addVizorraView(library, 9, 0, kobk::ViewData());
        kotest::setVizorraCutBodies(library, 0, {{{1, 2}, true}});
        kotest::setVizorraSourceId(library, 0, u"design");
        kotest::setVizorraBodyOverrides(library, 0, {{{1}, {{"a", KoGeMatrix3d()}}}});
        // Has to come after the view was added, since a set given for an unknown key is dropped.
        library.setExcludedCutBodies(0, {{1, 3}});
    }

    // A file that is absent or empty gives an empty string, so it shows up as a failed comparison
    // in the test.
    static std::string readAll(const std::wstring& file) {
        std::ifstream in(std::filesystem::path{file});
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    kobk::ViewData data;
    VZR::Vizorra library;
};

// A view made under key 0 gets its view rep's handle: everything held for
// it moves, children follow, and the old key holds nothing.
TEST_F(VizorraTest, UpdateViewIdMovesEverythingHeldForTheKey) {
    // Both refusals leave view 0 as it was: the next call still finds it under its old key.
    EXPECT_FALSE(library.updateViewId(0, 8)) << "the new key holds another view";
    EXPECT_FALSE(library.updateViewId(5, 6)) << "no view under the old key";
    ASSERT_TRUE(library.updateViewId(0, 42));

    kobk::ViewData read;
    EXPECT_FALSE(library.getDrawingViewDataById(0, read));
    ASSERT_TRUE(library.getDrawingViewDataById(42, read));
    EXPECT_EQ(read.scale, 2.5);
    VZR::CutBodyMap bodies;
    VZR::WStr sourceId;
    EXPECT_FALSE(library.getCutBodyList(0, bodies, sourceId));
    ASSERT_TRUE(library.getCutBodyList(42, bodies, sourceId));
    EXPECT_EQ(bodies, (VZR::CutBodyMap{{{1, 2}, true}}));
    EXPECT_EQ(sourceId, u"design");
    VZR::OccPathSet excluded;
    ASSERT_TRUE(library.getExcludedCutBodies(42, excluded, sourceId));
    EXPECT_EQ(excluded, (VZR::OccPathSet{{1, 3}}));
    VZR::BodyOverrideMap overrides;
    // A null path is accepted; the overrides still come back in the map.
    ASSERT_TRUE(library.dumpViewBodyOverrides(42, nullptr, false, overrides));
    EXPECT_EQ(overrides.size(), 1u);
}

TEST_F(VizorraTest, ChildrenOfAReKeyedViewFollowIt) {
    kotest::addVizorraView(library, 20, 0, kobk::ViewData());
    ASSERT_TRUE(library.updateViewId(0, 42));
    // Starts as neither the old key nor the new one, so 42 must have been written by the call.
    VZR::Key parent = 1;
    ASSERT_TRUE(kotest::vizorraParentKey(library, 20, parent));
    EXPECT_EQ(parent, 42u);
}

TEST_F(VizorraTest, DeleteViewForgetsTheKey) {
    ASSERT_TRUE(library.deleteView(0));
    // The second call finds nothing to delete and says so.
    EXPECT_FALSE(library.deleteView(0));
    VZR::CutBodyMap bodies;
    VZR::WStr sourceId;
    EXPECT_FALSE(library.getCutBodyList(0, bodies, sourceId));
    EXPECT_FALSE(library.getViewSourceId(0, sourceId));
    // Filled beforehand to show that the failed query empties the set instead of leaving old paths
    // in it.
    VZR::OccPathSet excluded{{7}};
    EXPECT_FALSE(library.getExcludedCutBodies(0, excluded, sourceId));
    EXPECT_TRUE(excluded.empty());
    // The view is unknown at this point. Adding it afterwards must not bring the set {5} to light.
    library.setExcludedCutBodies(0, {{5}});
    kotest::addVizorraView(library, 0, 0, kobk::ViewData());
    EXPECT_TRUE(library.getExcludedCutBodies(0, excluded, sourceId));
    EXPECT_TRUE(excluded.empty()) << "a set for an unknown view is not kept";
}

TEST_F(VizorraTest, BodyOverridesAreWrittenToThePathGiven) {
    KoGeMatrix3d moved;
    // Row 0, column 3. The file has the matrix row by row, so this is the fourth of the sixteen
    // numbers in its line.
    moved(0, 3) = 0.5;
    // One name is empty and one has a space in it. The file puts the length before the name, 0:
    // and 3:b c, so a reader can tell where the name ends and the numbers begin.
    kotest::setVizorraBodyOverrides(library, 9, {{{3, 1}, {{"", KoGeMatrix3d()}, {"b c", moved}}}});
    const VZR::WStr file = win::toUtf16(path("overrides.qvi"));
    VZR::BodyOverrideMap overrides;
    ASSERT_TRUE(library.dumpViewBodyOverrides(9, &file, true, overrides));
    EXPECT_EQ(overrides.at({3, 1}).at("b c"), moved);
    EXPECT_EQ(readAll(path("overrides.qvi")), "vizorra-body-overrides 1 9\n"
                                              "3,1 0: 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                                              "3,1 3:b c 1 0 0 0.5 0 1 0 0 0 0 1 0 0 0 0 1\n");

    // Written again, the file holds only the new text.
    kotest::setVizorraBodyOverrides(library, 9, {});
    // The new text is much shorter than the old, so remains of the old would show if the file were
    // not cut back.
    ASSERT_TRUE(library.dumpViewBodyOverrides(9, &file, true, overrides));
    EXPECT_TRUE(overrides.empty());
    EXPECT_EQ(readAll(path("overrides.qvi")), "vizorra-body-overrides 1 9\n");

    // A link planted under the name is not followed.
    std::filesystem::create_symlink(path("elsewhere"), path("planted.qvi"));
    const VZR::WStr planted = win::toUtf16(path("planted.qvi"));
    EXPECT_FALSE(library.dumpViewBodyOverrides(9, &planted, true, overrides));
    EXPECT_FALSE(std::filesystem::exists(path("elsewhere")));
}

TEST_F(VizorraTest, CallsAreLoggedWithTheirArgumentsAndComputationsAnswerFalse) {
    // Clears the log, since the fixture's set-up has already called the library.
    kotest::resetVizorra();
    VZR::VizorraContext context;
    context.views.push_back(std::make_shared<VZR::DrawingViewData>(&data, 0, 8));
    const VZR::WStr none;
    VZR::BodyOverrideMap overrides;
    EXPECT_FALSE(library.computeSectionView(context));
    EXPECT_FALSE(library.isViewDirty(8, true, false));
    // The empty path is given last but logged first, so the log follows the order of the set. The
    // other path has the largest 64-bit number, which must be logged without turning negative or
    // being rounded.
    library.setExcludedCutBodies(8, {{1, 18446744073709551615ull}, {}});
    library.dumpViewBodyOverrides(8, nullptr, true, overrides);
    library.startTransaction("Move", 3);
    context.cleanupData();
    EXPECT_TRUE(context.views.empty());
    using Call = kotest::VizorraCall;
    // The context is logged as its number of views, 1. It was taken at the call: cleanupData has
    // emptied the context by the time the log is read.
    const std::vector<Call> expected = {
        {"computeSectionView", "1"},
        {"isViewDirty", "8, true, false"},
        {"setExcludedCutBodies", "8, [[],[1,18446744073709551615]]"},
        {"dumpViewBodyOverrides", "8, none, true"},
        {"startTransaction", "\"Move\", 3"},
        {"cleanupData", ""},
    };
    const std::vector<Call> calls = kotest::vizorraCalls();
    // Stops here if the lengths differ, so that the loop cannot read past the end of the shorter
    // list.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].operation, expected[i].operation);
        EXPECT_EQ(calls[i].arguments, expected[i].arguments);
    }
}

TEST_F(VizorraTest, ObjectsAndContextsAreCounted) {
    // The fixture's own object was made before this, so the count of 1 below is for the second
    // one.
    kotest::resetVizorra();
    {
        auto second = std::make_unique<VZR::Vizorra>();
        // While two objects live, the one made last is reported; once it is gone, the fixture's is
        // reported again. The reset therefore clears the counts but does not forget living
        // objects.
        EXPECT_EQ(kotest::liveVizorra(), second.get());
        // Declared after the library object and so destroyed before it, which gives the order of
        // the log below.
        VZR::VizorraContext context;
    }
    EXPECT_EQ(kotest::liveVizorra(), &library);
    EXPECT_EQ(kotest::vizorraConstructions(), 1);
    EXPECT_EQ(
        kotest::vizorraLifecycle(),
        (std::vector<std::string>{"Vizorra+", "VizorraContext+", "VizorraContext-", "Vizorra-"}));
}

} // namespace

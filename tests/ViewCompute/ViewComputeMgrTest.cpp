// The view-computation manager chooses its implementation once per process:
// the library-backed one in cloud-model mode (one library object, the
// modeller started once), the do-nothing one otherwise (no library object).
// Each choice is made in a fresh run of the test program.

#include "ViewCompute/KoDvFakeViewComputeImpl.h"
#include "ViewCompute/KoDvViewComputeImpl.h"
#include "ViewCompute/KoDvViewComputeMgr.h"
#include "ViewCompute/ViewComputeOperations.h"
#include "kopal/testing.h"
#include "support/FreshProcess.h"
#include "support/PlatformFixture.h"
#include "velmirobj/testing.h"
#include "vizorra/testing.h"

namespace {

using ViewComputeMgrTest = PlatformTest;

TEST_F(ViewComputeMgrTest, DoNothingAnswersFalseAndChangesNothing) {
    ViewComputeArguments arguments;
    KoDvFakeViewComputeImpl fake;
    for (const ViewComputeOperation& operation : viewComputeOperations(arguments))
        EXPECT_FALSE(operation.call(fake)) << operation.name;
}

// What the in-process computation does not compute yet answers as the
// do-nothing one does, and leaves the library alone.
TEST_F(ViewComputeMgrTest, TheComputationsOperationsOfLaterWorkAnswerFalse) {
    ViewComputeArguments arguments;
    KoDvViewComputeImpl computation;
    kotest::resetVizorra();
    for (const ViewComputeOperation& operation : viewComputeOperations(arguments)) {
        if (operation.inProcess)
            continue;
        EXPECT_FALSE(operation.call(computation)) << operation.name;
    }
    EXPECT_TRUE(kotest::vizorraCalls().empty());
}

TEST_F(ViewComputeMgrTest, TheContextGoesBeforeTheLibraryObject) {
    { KoDvViewComputeImpl computation; }
    EXPECT_EQ(
        kotest::vizorraLifecycle(),
        (std::vector<std::string>{"Vizorra+", "VizorraContext+", "VizorraContext-", "Vizorra-"}));
}

TEST_F(ViewComputeMgrTest, DesktopModeGetsTheDoNothingComputationForGood) {
    kotest::inFreshProcess([] {
        kotest::setMerrowDoc(false);
        KoDvViewComputeMgr& manager = KoDvViewComputeMgr::get();
        EXPECT_NE(dynamic_cast<KoDvFakeViewComputeImpl*>(&manager.impl()), nullptr);

        kotest::setMerrowDoc(true);
        EXPECT_EQ(&KoDvViewComputeMgr::get(), &manager);
        EXPECT_NE(dynamic_cast<KoDvFakeViewComputeImpl*>(&manager.impl()), nullptr)
            << "a later mode change keeps the first choice";
        KoString text(L"unchanged");
        EXPECT_FALSE(manager.getCutBodyList(KoDbObjectId::kNull, text));
        EXPECT_EQ(kotest::vizorraConstructions(), 0) << "the library is never loaded";
        EXPECT_TRUE(kotest::vizorraCalls().empty());
        EXPECT_EQ(kotest::modelerStarts(), 0);
    });
}

TEST_F(ViewComputeMgrTest, CloudModeGetsOneLibraryObjectAndStartsTheModellerOnce) {
    kotest::inFreshProcess([] {
        kotest::setMerrowDoc(true);
        KoDvViewComputeMgr& manager = KoDvViewComputeMgr::get();
        EXPECT_NE(dynamic_cast<KoDvViewComputeImpl*>(&manager.impl()), nullptr);
        EXPECT_EQ(kotest::vizorraLifecycle(),
                  (std::vector<std::string>{"Vizorra+", "VizorraContext+"}));
        EXPECT_EQ(kotest::modelerStarts(), 1);

        kotest::setMerrowDoc(false);
        EXPECT_EQ(&KoDvViewComputeMgr::get(), &manager);
        EXPECT_NE(dynamic_cast<KoDvViewComputeImpl*>(&manager.impl()), nullptr);
        EXPECT_EQ(kotest::vizorraConstructions(), 1);
        EXPECT_EQ(kotest::modelerStarts(), 1) << "later calls start nothing";

        // The exported forwarder reaches the library: key 0 is a view being created.
        KoString text(L"unchanged");
        EXPECT_FALSE(manager.getCutBodyList(KoDbObjectId::kNull, text));
        ASSERT_EQ(kotest::vizorraCalls().size(), 1u);
        EXPECT_EQ(kotest::vizorraCalls()[0].operation, "getCutBodyList");
    });
}

} // namespace

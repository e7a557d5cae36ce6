// The two passes of a view-compute request over its forest, against the
// stand-in server: cameras taken from the server, projected holders, view
// sketches following a changed camera, symbol sketches pushed to the views
// they define, and what ends or skips the walk.

#include "ViewComputeFixture.h"

#include "kodb/testing.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using Calls = std::vector<std::string>;

class ViewComputeWalk : public ViewComputeTest {
protected:
    // A front view P with a section view S and a detail view D derived from
    // it, whose section line and boundary are sketched in P.
    void SetUp() override {
        ViewComputeTest::SetUp();
        parent = view();
        section = view(parent);
        detail = view(parent);
        // The sketches lie in the block the view's block reference places.
        offset = blockOffsetOf(parent);
        sectionSketch = addSketch<KoDbPolyline>(parent, KoRxSectionSketch::desc(),
                                                sectionLine(offset), section);
        detailSketch =
            addSketch<KoDbCircle>(parent, KoRxDetailSketch::desc(), detailBoundary(offset), detail);
        request.roots = {parent};
        request.setDatabase(database());
        kotest::viewLibraryCalls().clear();
        markServerCalls();
    }

    std::string serverIdText(const KoDbObjectId& viewRepId) const {
        return std::to_string(serverIdOf(viewRepId));
    }

    KoDbObjectId parent, section, detail, sectionSketch, detailSketch;
    KoGeVector3d offset;
    WalkRequest request;
};

// Camera equal to the server's: nothing moves, nothing is rebuilt, nothing is
// sent for the sketches, and the second pass still visits every view.
TEST_F(ViewComputeWalk, ACleanViewWithTheServersCameraKeepsItsSketches) {
    const std::vector<KoGePoint3d> before = verticesOf(sectionSketch);
    EXPECT_EQ(request.computeViews(doc()), 0);
    EXPECT_EQ(request.serverUpdates, 1);
    EXPECT_EQ(libraryCallsOf(parent),
              (Calls{"updateProjectedHolders, pass 0, keep", "updateSketchConstraintGroups",
                     "updateProjectedHolders, pass 1, keep"}));
    EXPECT_EQ(libraryCallsOf(section), libraryCallsOf(parent));
    EXPECT_EQ(verticesOf(sectionSketch), before);
    EXPECT_TRUE(serverViewsCalled(kEditViewSketch).empty());
    EXPECT_TRUE(serverViewsCalled(kEditDetailViewBoundary).empty());
    EXPECT_EQ(serverViewsCalled(kUpdateConfigurations).size(), 1u);
}

// The server turned the clean model-file view to look from the top: the view
// takes that camera, its holders are rebuilt, its sketches turn with it, and
// every symbol sketch goes to the view it defines. The server's up vector
// leans toward the eye; the view's frame stays square.
TEST_F(ViewComputeWalk, ACleanViewWhoseCameraChangedMovesAndPushesItsSketches) {
    setServerCamera(parent, {30, 20, 140}, {30, 20, 20}, {0, 1, 1});
    EXPECT_EQ(request.computeViews(doc()), 0);

    const KoDbViewRepCamera camera = cameraOf(parent);
    EXPECT_EQ(camera.eye(), KoGePoint3d(30, 20, 140));
    EXPECT_EQ(camera.upVector(), KoGeVector3d(0, 1, 1));
    EXPECT_EQ(libraryCallsOf(parent),
              (Calls{"updateProjectedHolders, pass 0, rebuild", "transformSketches",
                     "updateSketchConstraintGroups", "updateProjectedHolders, pass 1, keep"}));
    // In the front view's frame (target (300, 200, 200) mm, x along X, y
    // along Z) the line ran from (5, 7) to (45, 7); in the top view's frame
    // (y along Y) the same view coordinates lie at Y 207, Z 200.
    const KoGePoint3d expected[] = {KoGePoint3d(305, 207, 200) + offset,
                                    KoGePoint3d(345, 207, 200) + offset};
    const std::vector<KoGePoint3d> moved = verticesOf(sectionSketch);
    ASSERT_EQ(moved.size(), 2u);
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_TRUE(moved[i].isEqualTo(expected[i]))
            << moved[i].x << " " << moved[i].y << " " << moved[i].z;
    EXPECT_EQ(serverViewsCalled(kEditViewSketch),
              (std::vector<std::string>{serverIdText(section)}));
    EXPECT_EQ(serverViewsCalled(kEditDetailViewBoundary),
              (std::vector<std::string>{serverIdText(detail)}));
}

// A camera the server cannot mean leaves the view as it was: nothing of it
// is written, nothing rebuilt or moved.
TEST_F(ViewComputeWalk, ADegenerateServerCameraLeavesTheViewUnchanged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        KoGePoint3d eye;
        KoGeVector3d up;
    };
    const Case cases[] = {
        {"eye on the target", {30, 20, 20}, {0, 0, 1}},
        {"zero up", {30, -100, 20}, {0, 0, 0}},
        {"up along the direction", {30, -100, 20}, {0, 1, 0}},
        {"not a number", {30, nan, 20}, {0, 0, 1}},
    };
    const std::vector<KoGePoint3d> before = verticesOf(sectionSketch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setServerCamera(parent, c.eye, {30, 20, 20}, c.up);
        kotest::viewLibraryCalls().clear();
        WalkRequest again;
        again.roots = {parent};
        again.setDatabase(database());
        EXPECT_EQ(again.computeViews(doc()), 0);
        const KoDbViewRepCamera camera = cameraOf(parent);
        EXPECT_EQ(camera.eye(), KoGePoint3d(30, -100, 20));
        EXPECT_EQ(camera.upVector(), KoGeVector3d(0, 0, 1));
        EXPECT_EQ(libraryCallsOf(parent).front(), "updateProjectedHolders, pass 0, keep");
        EXPECT_EQ(verticesOf(sectionSketch), before);
    }
}

// Every visited view is marked dirty on the server and counts as dirty.
TEST_F(ViewComputeWalk, ForcedViewsAreAllMarkedDirtyOnTheServer) {
    request.force = true;
    EXPECT_EQ(request.computeViews(doc()), 0);
    EXPECT_EQ(serverViewsCalled(kSetViewDirty),
              (std::vector<std::string>{serverIdText(parent), serverIdText(section),
                                        serverIdText(detail)}));
    for (const KoDbObjectId& id : {parent, section, detail})
        EXPECT_EQ(libraryCallsOf(id).front(), "updateProjectedHolders, pass 0, rebuild");
    // A dirty view sends the sketches its evaluation settled.
    EXPECT_EQ(serverViewsCalled(kEditViewSketch),
              (std::vector<std::string>{serverIdText(section)}));
    EXPECT_EQ(serverViewsCalled(kEditDetailViewBoundary),
              (std::vector<std::string>{serverIdText(detail)}));
}

// A dirty view whose sketch definition is gone sends only the others.
TEST_F(ViewComputeWalk, ADirtyViewSendsOnlyTheSketchesItsEvaluationSettled) {
    {
        KoDbObjectPointer<KoRxSymbolSketch> sketch(detailSketch, KoDbOpenMode::kForRead);
        KoDbObjectPointer<KoDbEntity> boundary(sketch->definitionEntityId(),
                                               KoDbOpenMode::kForWrite);
        ASSERT_EQ(boundary->erase(), Vorn::eOk);
    }
    ASSERT_EQ(drawings().setViewDirty(doc(), serverIdOf(parent), true), KoCv::eOk);
    EXPECT_EQ(request.computeViews(doc()), 0);
    EXPECT_EQ(serverViewsCalled(kEditViewSketch),
              (std::vector<std::string>{serverIdText(section)}));
    EXPECT_TRUE(serverViewsCalled(kEditDetailViewBoundary).empty());
}

// The server cannot compute the body overrides of a dirty view whose model
// is gone: the first pass leaves it and the views below it, the second pass
// still visits all.
TEST_F(ViewComputeWalk, ABodyOverrideFailureSkipsTheSubtree) {
    const std::wstring model = bracketCopy("gone.kmodel");
    const KoDbObjectId orphan = view(KoDbObjectId::kNull, KoDbViewRep::kFile, model);
    const KoDbObjectId below = view(orphan);
    std::filesystem::remove(win::toUtf8(model));
    ASSERT_EQ(drawings().setViewDirty(doc(), serverIdOf(orphan), true), KoCv::eOk);
    request.roots = {orphan, parent};
    kotest::viewLibraryCalls().clear();
    EXPECT_EQ(request.computeViews(doc()), 0);
    EXPECT_EQ(libraryCallsOf(orphan),
              (Calls{"updateSketchConstraintGroups", "updateProjectedHolders, pass 1, rebuild"}));
    EXPECT_EQ(libraryCallsOf(below),
              (Calls{"updateSketchConstraintGroups", "updateProjectedHolders, pass 1, keep"}));
    EXPECT_EQ(libraryCallsOf(parent).front(), "updateProjectedHolders, pass 0, keep")
        << "the walk goes on with the next root";
}

// A view that cannot be opened ends the first pass there; the views after it
// are not applied, which fails the compute even when the second pass comes
// through.
TEST_F(ViewComputeWalk, AViewThatCannotBeOpenedEndsTheFirstPassAndFailsTheCompute) {
    const KoDbObjectId locked = view();
    request.roots = {locked, parent};
    kotest::setOpenRefused(locked, true);
    request.betweenPasses = [&] { kotest::setOpenRefused(locked, false); };
    EXPECT_NE(request.computeViews(doc()), 0);
    EXPECT_EQ(libraryCallsOf(parent),
              (Calls{"updateSketchConstraintGroups", "updateProjectedHolders, pass 1, keep"}));
}

TEST_F(ViewComputeWalk, AnEmptyForestComputesNothing) {
    WalkRequest empty;
    EXPECT_EQ(empty.computeViews(doc()), 0);
    EXPECT_EQ(empty.computeViews(0), 2);
    EXPECT_EQ(serverViewsCalled(kUpdateConfigurations).size(), 1u);
    EXPECT_TRUE(kotest::viewLibraryCalls().empty());
}

} // namespace

// The four streamed jobs against the real stand-in server, each run through
// the module's runIpcTransfer: the projected views made from the blocks the
// server streams while it creates them, and the view reps that sheet
// activation, view update and rotation bring up to date.

#include "ViewRepServerFixture.h"

#include "requests/BdrRequestsHelper.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvActivateSheetHelper.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvCreateProjectedViewHelper.h"
#include "requests/KoCvRotateViewHelper.h"
#include "requests/KoCvUpdateViewsHelper.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "win/Thread.h"

#include <memory>
#include <set>

namespace {

using Zone = KoCorvaneObj::ViewRepZoneType;

// Positions of the drawing manager's streaming methods in the call log.
constexpr int kAddProjectedView = 12;
constexpr int kUpdateView = 13;
constexpr int kRotateView = 15;
constexpr int kActivateSheet = 48;

bool runJob(KoCvIMultiThreadable& job) {
    return IKoCvRequestBackEnd::get().runIpcTransfer(job);
}

KoGePoint3d centreOf(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    return viewRep.openStatus() == Vorn::eOk ? viewRep->impViewRep()->center() : KoGePoint3d();
}

} // namespace

class StreamedJobsTest : public ViewRepServerTest {
protected:
    void beforeServerStarts() override {
        kotest::setServerCallLog(true);
        kotest::setServerBlocks(mBlocks);
    }

    void SetUp() override {
        ViewRepServerTest::SetUp();
        mLayout = layout(mDocument, L"Layout1");
        mBase = mappedView(mLayout, mSheet, {100, 100, 0}, true);
    }

    void TearDown() override {
        kotest::resetThreads();
        ViewRepServerTest::TearDown();
    }

    // A base view of the bracket on the sheet, its view rep at the centre on
    // the layout, mapped.
    KoDbObjectId mappedView(const KoDbObjectId& layoutId, KoCvDrawingMgr::SheetId sheet,
                            const KoGePoint3d& centre, bool primary) {
        kobk::ViewData data;
        data.fullFileName = win::fromUtf8(mBracket.string());
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        data.center = centre;
        ViewId view = 0;
        EXPECT_EQ(drawings().addBaseView(doc(), sheet, data, view), KoCv::eOk);
        std::vector<std::uint8_t> block;
        EXPECT_TRUE(takeBlock(block));
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kFile, {}, layoutId);
        info.setSheetId(sheet);
        info.setCenter(centre);
        const KoDbObjectId made = testviews::make(info, block);
        EXPECT_EQ(
            KoDbCorvaneMappingsUtil::addBdrViewIdToMappings(database(), layoutId, made, primary),
            Vorn::eOk);
        return made;
    }

    // The description of the projected views of the base view.
    KoDbViewRepInfo projectedTemplate() const {
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kFile, mBase, mLayout);
        info.setSheetId(mSheet);
        info.setParentViewBriskenId(serverIdOf(mBase));
        info.setParentViewCenter(centreOf(mBase));
        return info;
    }

    // The mapping of the view rep: found, and its primary flag.
    std::pair<bool, bool> mapping(const KoDbObjectId& viewRepId) const {
        KoDbObjectPointer<KoDbCorvaneMappings> mappings(
            KoDbCorvaneMappingsUtil::corvaneMappingsId(database(), false), KoDbOpenMode::kForRead);
        if (mappings.openStatus() != Vorn::eOk)
            return {false, false};
        for (const auto& sheet : mappings->sheets())
            for (const auto& view : sheet.views)
                if (view.viewRep == viewRepId.handle())
                    return {true, view.primary};
        return {false, false};
    }

    static std::vector<std::string> callsAt(int position) {
        const std::string prefix = "dm " + std::to_string(position) + " ";
        std::vector<std::string> calls;
        for (const std::string& call : kotest::serverCallLog())
            if (call.rfind(prefix, 0) == 0)
                calls.push_back(call);
        return calls;
    }

    std::vector<kotest::ServerBlock> mBlocks;
    KoDbObjectId mLayout;
    KoDbObjectId mBase;
};

TEST_F(StreamedJobsTest, ProjectedViewsSkipTheCentreZoneAndPairBlocksWithPlacementsInOrder) {
    KoCvBaseProjectedViewRequestContext context;
    context.setBdrWrapper(mWrapper);
    *context.viewRepInfo() = projectedTemplate();
    // As a command leaves it: the job finds the parent's server view itself.
    context.viewRepInfo()->setParentViewBriskenId(0);
    context.viewRepInfo()->setParentViewCenter({0, 0, 0});
    KoCvBaseProjectedViewRequestContext::Placements placements;
    placements.append({KoCorvaneObj::kTop, {100, 250, 0}});
    placements.append({KoCorvaneObj::kCenter, {400, 400, 0}});
    placements.append({KoCorvaneObj::kLeft, {-50, 100, 0}});
    context.setProjectedViewPlacements(placements);
    KoCvCreateProjectedViewHelper job(context);

    ASSERT_TRUE(runJob(job));

    EXPECT_EQ(callsAt(kAddProjectedView).size(), 2u);
    const KoDbObjectIdArray& made = job.createdViewRepIds();
    ASSERT_EQ(made.length(), 2);
    EXPECT_TRUE(centreOf(made[0]).isEqualTo({100, 250, 0}));
    EXPECT_TRUE(centreOf(made[1]).isEqualTo({-50, 100, 0}));
    std::set<ViewId> serverViews{serverIdOf(mBase)};
    for (const KoDbObjectId& id : made) {
        EXPECT_EQ(mapping(id), std::make_pair(true, false));
        EXPECT_FALSE(KoDbViewRepUtil::isViewRepEmpty(id)) << "the curves the server computed";
        serverViews.insert(serverIdOf(id));
    }
    EXPECT_EQ(serverViews.size(), 3u);
    EXPECT_EQ(mapping(mBase), std::make_pair(true, true));
}

TEST_F(StreamedJobsTest, NoUsablePlacementSendsNothing) {
    KoCvCreateProjectedViewHelper::Placements placements;
    placements.append({KoCorvaneObj::kCenter, {1, 1, 0}});
    placements.append({KoCorvaneObj::kUndefined, {2, 2, 0}});
    KoCvCreateProjectedViewHelper job(mWrapper, projectedTemplate(), placements);
    EXPECT_TRUE(runJob(job));
    EXPECT_TRUE(callsAt(kAddProjectedView).empty());
    EXPECT_TRUE(job.createdViewRepIds().isEmpty());
}

// The second placement's zone is one the server refuses: the first view is
// made, the second's description is dropped, the third is never sent.
TEST_F(StreamedJobsTest, AFailedPlacementEndsTheJobAfterTheViewsBeforeIt) {
    KoCvCreateProjectedViewHelper::Placements placements;
    placements.append({KoCorvaneObj::kRight, {250, 100, 0}});
    placements.append({static_cast<Zone>(9), {250, 250, 0}});
    placements.append({KoCorvaneObj::kTop, {100, 250, 0}});
    KoCvCreateProjectedViewHelper job(mWrapper, projectedTemplate(), placements);

    EXPECT_FALSE(runJob(job));

    EXPECT_EQ(callsAt(kAddProjectedView).size(), 2u);
    ASSERT_EQ(job.createdViewRepIds().length(), 1);
    EXPECT_TRUE(centreOf(job.createdViewRepIds()[0]).isEqualTo({250, 100, 0}));
    EXPECT_EQ(kotest::liveThreads(), 0);
}

class StreamedJobsBlockThenFailTest : public StreamedJobsTest {
protected:
    // The base view is the server's first call with blocks; the second
    // placement is its third: its block is written, then the call fails.
    StreamedJobsBlockThenFailTest() { mBlocks = {{3, 1, kotest::BlockAction::failAfter}}; }
};

// Whether the failed call's block or its withdrawal comes first, the view
// either is made from it, mapped, or not made at all; nothing is made twice
// and the third placement is not sent.
TEST_F(StreamedJobsBlockThenFailTest, AFailureAfterItsBlockLeavesOneConsistentOutcome) {
    KoCvCreateProjectedViewHelper::Placements placements;
    placements.append({KoCorvaneObj::kRight, {250, 100, 0}});
    placements.append({KoCorvaneObj::kTop, {100, 250, 0}});
    placements.append({KoCorvaneObj::kLeft, {-50, 100, 0}});
    KoCvCreateProjectedViewHelper job(mWrapper, projectedTemplate(), placements);

    EXPECT_FALSE(runJob(job));

    EXPECT_EQ(callsAt(kAddProjectedView).size(), 2u);
    const KoDbObjectIdArray& made = job.createdViewRepIds();
    ASSERT_GE(made.length(), 1);
    ASSERT_LE(made.length(), 2);
    EXPECT_TRUE(centreOf(made[0]).isEqualTo({250, 100, 0}));
    if (made.length() == 2) {
        EXPECT_TRUE(centreOf(made[1]).isEqualTo({100, 250, 0}));
    }
    for (const KoDbObjectId& id : made)
        EXPECT_EQ(mapping(id), std::make_pair(true, false));
}

TEST_F(StreamedJobsTest, ActivationSendsTheLayoutsMappedSheetAndUpdatesItsViews) {
    // A second layout on the drawing's second sheet, so the sheet sent is
    // the mapping's and not the first one by chance.
    KoDbObjectId other;
    KoDbObjectId otherBlock;
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Second", other, otherBlock, database()),
              Vorn::eOk);
    KoCvDrawingMgr::SheetId otherSheet = 0;
    ASSERT_EQ(drawings().createSheet(doc(), other, otherSheet, nullptr), KoCv::eOk);
    ASSERT_NE(otherSheet, mSheet);
    const KoDbObjectId view = mappedView(other, otherSheet, {50, 50, 0}, true);
    ASSERT_EQ(drawings().setViewDirty(doc(), serverIdOf(view), true), KoCv::eOk);

    KoDbObjectIdArray views;
    views.append(view);
    KoCvActivateSheetHelper job(doc(), other, views);
    ASSERT_TRUE(runJob(job));

    const auto calls = callsAt(kActivateSheet);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind(
                  "dm 48 " + std::to_string(doc()) + " " + std::to_string(otherSheet) + " ", 0),
              0u)
        << calls[0];
    EXPECT_EQ(job.updatedCount(), 1u);
}

TEST_F(StreamedJobsTest, UpdateWithoutDirtyNodesMakesNoCall) {
    std::unique_ptr<KoCvViewRepNode> root(KoCvViewRepNode::create(mBase));
    root->dirty = false;
    KoCvViewRepNode::Nodes roots;
    roots.append(root.get());
    KoCvUpdateViewsHelper job(doc(), roots);
    EXPECT_TRUE(runJob(job));
    EXPECT_TRUE(callsAt(kUpdateView).empty());
    EXPECT_EQ(job.updatedCount(), 0u);

    root->dirty = true;
    KoCvUpdateViewsHelper dirty(doc(), roots);
    EXPECT_TRUE(runJob(dirty));
    EXPECT_EQ(callsAt(kUpdateView).size(), 1u);
    EXPECT_EQ(dirty.updatedCount(), 1u);
    EXPECT_EQ(dirty.layoutId(), mLayout);
}

TEST_F(StreamedJobsTest, UpdateOfDocumentZeroFailsBeforeAnyThread) {
    KoCvViewRepNode::Nodes roots;
    KoCvUpdateViewsHelper job(0, roots);
    EXPECT_EQ(job.prepare(), E_POINTER);
}

// The projected job still holds its cookie while the rotation gets its own:
// two cookies at once each reach the server through their own worker.
TEST_F(StreamedJobsTest, RotationTurnsTheViewAndItsDependantsOnTheLayout) {
    KoCvCreateProjectedViewHelper::Placements placements;
    placements.append({KoCorvaneObj::kRight, {250, 100, 0}});
    KoCvCreateProjectedViewHelper projected(mWrapper, projectedTemplate(), placements);
    ASSERT_TRUE(runJob(projected));
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(mBase, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->impViewRep()->setRotationAngle(0.5), Vorn::eOk);
    }
    KoCvRotateViewHelper job(mBase);
    ASSERT_TRUE(runJob(job));
    const auto calls = callsAt(kRotateView);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(" 0.5"), std::string::npos) << calls[0];
    EXPECT_EQ(job.layoutId(), mLayout);
}

TEST_F(StreamedJobsTest, RotationOfAViewWithoutServerDrawingFails) {
    // A second drawing that has no server drawing of its own.
    KoApDocument* other = koDocManagerPtr()->openDocument(
        win::fromUtf8((mInstall / "no-server.dwg").string()).c_str());
    ASSERT_NE(other, nullptr);
    manager().destroyBdrWrapper(other->database());
    const KoDbObjectId view = testviews::make(other->database(), KoDbViewRep::kFile);
    KoCvRotateViewHelper job(view);
    EXPECT_FALSE(runJob(job));
    EXPECT_TRUE(callsAt(kRotateView).empty());
    EXPECT_EQ(kotest::liveThreads(), 0);
}

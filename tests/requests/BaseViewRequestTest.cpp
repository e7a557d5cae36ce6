// Request types 1 and 2 run by the request manager against the stand-in
// server: a base view of the example bracket with projected views around it,
// read once and then streamed by the transfer's threads (runIpcTransfer),
// taken back whole when any step fails, undone and redone by the host, and
// kept tied to their server views across save and reopen.

#include "RequestFixture.h"

#include "geomentobj/KoHiddenLineBlock.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbUndoHistory.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewEdge.h"
#include "velmirobj/testing.h"
#include "win/Thread.h"

#include <map>
#include <optional>

namespace {

// Numbers of drawing manager calls, by which callsOf() counts them in the server's log and a
// ServerFault picks the call that fails.
constexpr int kAddBaseView = 9;
constexpr int kAddProjectedView = 12;
constexpr int kCreateSheet = 76;

using Placements = KoCvBaseProjectedViewRequestContext::Placements;

// The visible and hidden curves of the view rep's block.
std::pair<int, int> edgesOf(const KoDbObjectId& viewRepId) {
    // Visible curves are counted in first, hidden ones in second. A view rep or block that cannot
    // be opened yields zero for both.
    std::pair<int, int> counts{0, 0};
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return counts;
    KoDbObjectPointer<KoDbBlockTableRecord> block(viewRep->viewBlockId(), KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return counts;
    for (const KoDbObjectId& id : block->entityIds()) {
        // Opening an entity of another class as a view edge fails, so anything else in the block
        // is passed over.
        KoDbObjectPointer<KoDbViewEdge> edge(id, KoDbOpenMode::kForRead);
        if (edge.openStatus() == Vorn::eOk)
            ++(edge->isVisible() ? counts.first : counts.second);
    }
    return counts;
}

} // namespace

class BaseViewRequestTest : public RequestTest {
protected:
    // The faults and blocks have to be in the members by the time this hook runs, which is why
    // BaseViewFailureTest fills them in its constructor.
    void beforeServerStarts() override {
        kotest::setServerCallLog(true);
        kotest::setServerFaults(mFaults);
        kotest::setServerBlocks(mBlocks);
    }

    void SetUp() override {
        RequestTest::SetUp();
        // Needs the document that the base class has just opened.
        mLayout = layout(mDocument, L"Layout1");
    }

    void TearDown() override {
        kotest::resetViewRepFaults();
        kotest::resetThreads();
        RequestTest::TearDown();
    }

    // A front view of the bracket at the centre, with the placements.
    void describe(KoCvBaseProjectedViewRequestContext& context, const Placements& placements) {
        context.setDatabase(database());
        context.setBdrWrapper(mWrapper);
        // A reference into the context: the assignment below replaces the whole description, so
        // the setters have to come after it.
        KoDbViewRepInfo& info = *context.viewRepInfo();
        info = testviews::info(database(), KoDbViewRep::kFile, {}, mLayout);
        info.setFullFileName(KoString(win::fromUtf8(mBracket.string())));
        // The eye and target differ only in y, from -100 to 20, so the view looks along the
        // positive y axis with z pointing up.
        info.setEye({30, -100, 20});
        info.setTarget({30, 20, 20});
        info.setUpVector({0, 0, 1});
        // The place of the view on the sheet; twoPlacements() lines up with it.
        info.setCenter({120, 150, 0});
        context.setProjectedViewPlacements(placements);
    }

    static Placements twoPlacements() {
        Placements placements;
        // The right view keeps the base view's y of 150 and the top view its x of 120, as
        // projected views are aligned with their parent.
        placements.append({KoCorvaneObj::kRight, {250, 150, 0}});
        placements.append({KoCorvaneObj::kTop, {120, 260, 0}});
        return placements;
    }

    HRESULT run(int type, KoCvBaseProjectedViewRequestContext& context) {
        return IKoCvRequestBackEnd::get().requestMgr().executeRequest(doc(), type, &context);
    }

    KoDbObjectIdArray viewRepsOnLayout() const {
        KoDbObjectIdArray ids;
        KoDbObjectPointer<KoDbLayout> layout(mLayout, KoDbOpenMode::kForRead);
        // A layout that cannot be opened answers an empty list.
        if (layout.openStatus() == Vorn::eOk)
            KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layout->getBlockTableRecordId(),
                                                               ids);
        return ids;
    }

    // Every server view of every sheet of the document.
    std::vector<std::uint64_t> serverViews() const {
        std::vector<std::uint64_t> views;
        // The sheet numbers in use are not known here, so 1 to 15 are tried and those without a
        // sheet are skipped. The views come out by sheet and, within a sheet, in the server's
        // order.
        for (std::uint32_t sheet = 1; sheet < 16; ++sheet) {
            KoCvDrawingMgr::ViewIds onSheet;
            if (drawings().getDrawingViews(doc(), sheet, onSheet, nullptr) == KoCv::eOk)
                views.insert(views.end(), onSheet.begin(), onSheet.end());
        }
        // The failed tries may leave errors on the shared stack, where they would mix with those
        // of the code under test.
        KoCv::errorStack().clear();
        return views;
    }

    // The primary flag of each mapped view rep.
    std::map<KoDbHandle, bool> mapped() const {
        std::map<KoDbHandle, bool> flags;
        KoDbObjectPointer<KoDbCorvaneMappings> mappings(
            KoDbCorvaneMappingsUtil::corvaneMappingsId(database(), false), KoDbOpenMode::kForRead);
        // Without mappings the result is empty, which the failure tests read as nothing mapped.
        if (mappings.openStatus() == Vorn::eOk)
            for (const auto& sheet : mappings->sheets())
                for (const auto& view : sheet.views)
                    flags[view.viewRep] = view.primary;
        return flags;
    }

    std::vector<kotest::ServerFault> mFaults;
    std::vector<kotest::ServerBlock> mBlocks;
    KoDbObjectId mLayout;
};

TEST_F(BaseViewRequestTest, MakesTheBaseViewAndItsProjectedViewsOnBothSides) {
    KoCvBaseProjectedViewRequestContext context;
    describe(context, twoPlacements());
    ASSERT_EQ(run(kCreateBaseViewRequest, context), S_OK);

    const KoDbObjectIdArray views = viewRepsOnLayout();
    // The base view and one view for each of the two placements. Checked with ASSERT because the
    // loops below index up to 2.
    ASSERT_EQ(views.length(), 3);
    EXPECT_EQ(callsOf(kAddBaseView), 1);
    EXPECT_EQ(callsOf(kAddProjectedView), 2);
    const std::vector<std::uint64_t> onServer = serverViews();
    ASSERT_EQ(onServer.size(), 3u);
    const auto flags = mapped();
    for (int i = 0; i < 3; ++i) {
        // Both sides list the views in the order they were made, so equal positions must belong
        // together.
        EXPECT_EQ(serverIdOf(views[i]), onServer[i]);
        // Stops here if the entry is missing, as at() would throw on the next line.
        ASSERT_TRUE(flags.contains(views[i].handle()));
        EXPECT_EQ(flags.at(views[i].handle()), i == 0) << "primary only for the base view";
    }
    // The context still describes the base view, which it now names.
    EXPECT_EQ(context.viewRepInfo()->viewType(), KoDbViewRep::kBaseView);
    EXPECT_EQ(context.viewRepInfo()->viewRepId(), views[0]);

    // The curves are the server's: an update of each view streams the block
    // the server computes for it, which holds as many curves of each kind.
    for (int i = 0; i < 3; ++i) {
        // The update has to come first: it makes the server stream the block that takeBlock()
        // picks up.
        ASSERT_EQ(drawings().updateView(doc(), {onServer[i]}, nullptr), KoCv::eOk);
        KoHiddenLineBlock block;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(takeBlock(bytes));
        ASSERT_EQ(KoHiddenLineBlock::fromBytes(bytes.data(), bytes.size(), block),
                  KoKernel::Status::kOk);
        // Counted from the server's block; what is not visible counts as hidden, to match the
        // second number of edgesOf().
        int visible = 0;
        for (const auto& curve : block.curves)
            visible += curve.visibility == KoEdgeVisibility::kVisible ? 1 : 0;
        const auto [hostVisible, hostHidden] = edgesOf(views[i]);
        // Guards against an empty block, for which the comparisons below would pass with zeros on
        // both sides.
        EXPECT_GT(visible, 0);
        EXPECT_EQ(hostVisible, visible);
        EXPECT_EQ(hostHidden, static_cast<int>(block.curves.size()) - visible);
    }
}

TEST_F(BaseViewRequestTest, WithoutPlacementsOnlyTheBaseViewIsMade) {
    KoCvBaseProjectedViewRequestContext context;
    describe(context, Placements());
    ASSERT_EQ(run(kCreateBaseViewRequest, context), S_OK);
    EXPECT_EQ(viewRepsOnLayout().length(), 1);
    EXPECT_EQ(callsOf(kAddProjectedView), 0);
    // The threads of the transfer have to be finished when the request returns, not some time
    // later.
    EXPECT_EQ(kotest::liveThreads(), 0);
}

// Each step of type 1 failing in turn: the request fails and nothing of it
// stays, on the server or in the drawing; the context still describes the
// base view.
struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique and consist of letters,
    // digits or underscores.
    const char* name;
    std::vector<kotest::ServerFault> faults;
    std::vector<kotest::ServerBlock> blocks;
    // Empty when the failure comes from the server's side.
    std::optional<kotest::ViewRepFault> hostFault;
};

class BaseViewFailureTest : public BaseViewRequestTest,
                            public ::testing::WithParamInterface<FailureCase> {
protected:
    // Done in the constructor because SetUp of the base class starts the server with these lists;
    // GoogleTest provides the parameter before it constructs the fixture.
    BaseViewFailureTest() {
        mFaults = GetParam().faults;
        mBlocks = GetParam().blocks;
    }
};

TEST_P(BaseViewFailureTest, TakesTheWholeRequestBackOnBothSides) {
    KoCvBaseProjectedViewRequestContext context;
    describe(context, twoPlacements());
    if (GetParam().hostFault)
        kotest::setViewRepFault(*GetParam().hostFault, true);

    // Checks for any failure code, since the cases fail in different steps.
    EXPECT_TRUE(FAILED(run(kCreateBaseViewRequest, context)));

    // The drawing, the server and the mappings between them are checked separately: a rollback
    // that forgets one of the three would leave views without a counterpart.
    EXPECT_TRUE(viewRepsOnLayout().isEmpty());
    EXPECT_TRUE(serverViews().empty());
    EXPECT_TRUE(mapped().empty());
    // The request passes through projected views as well, and their type must not be left behind
    // in the context.
    EXPECT_EQ(context.viewRepInfo()->viewType(), KoDbViewRep::kBaseView);
    EXPECT_EQ(kotest::liveThreads(), 0);
}

// Each case sets one of the three kinds of fault and leaves the others empty, so a failing test
// points at a single step. The lambda uses the case's name in place of a number.
INSTANTIATE_TEST_SUITE_P(
    Steps, BaseViewFailureTest,
    ::testing::Values(FailureCase{"AddBaseViewFails",
                                  {{kotest::ServerInterface::drawingManager, kAddBaseView, 1}},
                                  {},
                                  {}},
                      FailureCase{"NoBlock", {}, {{1, 1, kotest::BlockAction::oversized}}, {}},
                      FailureCase{"ViewRepRefused", {}, {}, kotest::ViewRepFault::createViewRep},
                      FailureCase{
                          "MappingFails", {}, {}, kotest::ViewRepFault::addBdrViewIdToMappings},
                      FailureCase{"ProjectedTransferFails",
                                  {{kotest::ServerInterface::drawingManager, kAddProjectedView, 2}},
                                  {},
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseViewRequestTest, ProjectedViewsWithoutPlacementsFailBeforeTheServer) {
    KoCvBaseProjectedViewRequestContext context;
    describe(context, Placements());
    context.viewRepInfo()->setViewType(KoDbViewRep::kProjectedView);
    // Taken after the context is described, so the log entries beyond this count belong to the
    // request alone.
    const std::size_t calls = kotest::serverCallLog().size();
    EXPECT_EQ(run(kCreateProjectedViewRequest, context), E_FAIL);
    // Only the manager's transaction, started and taken back.
    const auto log = kotest::serverCallLog();
    ASSERT_EQ(log.size(), calls + 2);
    // rfind with position 0 tests for a prefix. The blank after the number keeps a longer number
    // with the same first digits from matching.
    EXPECT_EQ(log[calls].rfind("dm 94 ", 0), 0u) << log[calls];
    EXPECT_EQ(log[calls + 1].rfind("dm 95 ", 0), 0u) << log[calls + 1];
}

TEST_F(BaseViewRequestTest, ProjectedViewsOfAnExistingViewTakeTheLastMade) {
    KoCvBaseProjectedViewRequestContext base;
    describe(base, Placements());
    ASSERT_EQ(run(kCreateBaseViewRequest, base), S_OK);
    // The first request wrote the id of its new view into its context.
    const KoDbObjectId baseView = base.viewRepInfo()->viewRepId();

    KoCvBaseProjectedViewRequestContext context;
    describe(context, twoPlacements());
    KoDbViewRepInfo& info = *context.viewRepInfo();
    info.setViewType(KoDbViewRep::kProjectedView);
    // The parent is named for both sides, by its id in the drawing and by its server id, along
    // with the centre that describe() gave it.
    info.setParentViewRepId(baseView);
    info.setParentViewBriskenId(serverIdOf(baseView));
    info.setParentViewCenter({120, 150, 0});
    ASSERT_EQ(run(kCreateProjectedViewRequest, context), S_OK);

    const KoDbObjectIdArray views = viewRepsOnLayout();
    ASSERT_EQ(views.length(), 3);
    // Position 0 is the parent, 1 the right view and 2 the top view. With this request type the
    // context ends up naming the last view made, whereas a base view request leaves it naming the
    // base view.
    EXPECT_EQ(info.viewRepId(), views[2]);
    EXPECT_EQ(serverViews().size(), 3u);
}

// One host undo takes the request away on both sides, redo brings it back,
// and the views stay tied to their server views across save and reopen.
TEST_F(BaseViewRequestTest, UndoRedoSaveAndReopen) {
    KoCvBaseProjectedViewRequestContext context;
    describe(context, twoPlacements());
    // Counted before the request, because setting up the document may have left entries of its
    // own.
    const std::size_t entries = database()->undoHistory().undoEntryCount();
    ASSERT_EQ(run(kCreateBaseViewRequest, context), S_OK);
    KoDbUndoHistory& history = database()->undoHistory();
    EXPECT_EQ(history.undoEntryCount(), entries + 1) << "one entry for both sides";

    // A single undo has to empty both the layout and the server's sheets.
    ASSERT_EQ(history.undo(), Vorn::eOk);
    EXPECT_TRUE(viewRepsOnLayout().isEmpty());
    EXPECT_TRUE(serverViews().empty());
    ASSERT_EQ(history.redo(), Vorn::eOk);
    const KoDbObjectIdArray views = viewRepsOnLayout();
    ASSERT_EQ(views.length(), 3);
    std::vector<std::uint64_t> tied;
    // The ids are read after the redo and compared with what the server holds now, so the check
    // does not depend on the ids from before the undo.
    for (const KoDbObjectId& id : views)
        tied.push_back(serverIdOf(id));
    EXPECT_EQ(serverViews(), tied);

    ASSERT_EQ(koDocManagerPtr()->saveDocument(mDocument), Vorn::eOk);
    ASSERT_EQ(koDocManagerPtr()->closeDocument(mDocument), Vorn::eOk);
    // Closing ended the old database, so the document, the wrapper and the layout id are all
    // fetched anew; the helpers and TearDown work on these members.
    mDocument = openDrawing();
    ASSERT_NE(mDocument, nullptr);
    mWrapper = manager().bdrWrapper(mDocument->database(), false, false);
    ASSERT_NE(mWrapper, nullptr);
    mLayout = layout(mDocument, L"Layout1");
    const KoDbObjectIdArray reopened = viewRepsOnLayout();
    ASSERT_EQ(reopened.length(), 3);
    std::vector<std::uint64_t> reopenedTied;
    for (const KoDbObjectId& id : reopened)
        reopenedTied.push_back(serverIdOf(id));
    // Matches the list from before saving, order included, so each view rep has found its own
    // server view again and not just any of the three.
    EXPECT_EQ(reopenedTied, tied);
    // The server side must also have come back from the file with the same ids.
    EXPECT_EQ(serverViews(), tied);
}

// The server-drawing edit functions against the stand-in server: what each
// sends, in server units and placed from the parent for child views, and
// that the caller's description and curves come back as they were given.

#include "ViewRepServerFixture.h"

#include "kodb/KoDbLayoutManager.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGePoint2d.h"
#include "requests/BdrRequestsHelper.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbImpViewRep.h"

#include <memory>

namespace {

// Numbers of the drawing manager's methods, as callsOf() counts them in the server's call log.
// kCopyView also picks the call that FailedCopyViewTest makes fail.
constexpr int kCreateSheet = 76;
constexpr int kCreateViewSketch = 40;
constexpr int kAddDetailView = 58;
constexpr int kCopyView = 78;

const BdrRequestsHelper::Tags kNoTags;

// Curves that own themselves, as a caller holds them.
struct OwnedCurves {
    // The same heap objects are held twice: owned frees them, curves holds the plain pointers
    // passed to the helper. Taking a pointer out of curves neither frees the curve nor leaks it.
    std::vector<std::unique_ptr<KoGeCurve3d>> owned;
    BdrRequestsHelper::Curves curves;

    // Takes ownership of a curve made with new and returns the struct itself, so that calls can be
    // chained.
    OwnedCurves& add(KoGeCurve3d* curve) {
        owned.emplace_back(curve);
        curves.append(curve);
        return *this;
    }
};

// Four sides, end to start, with the last one closing the loop. square(20, 10, 10) runs (20,10),
// (30,10), (30,20), (20,20) and back to (20,10). Returning by value is fine because the curves
// stay at their heap addresses when the vector of owners moves.
OwnedCurves square(double x0, double y0, double side) {
    const KoGePoint3d a{x0, y0, 0}, b{x0 + side, y0, 0}, c{x0 + side, y0 + side, 0},
        d{x0, y0 + side, 0};
    OwnedCurves sides;
    sides.add(new KoGeLineSeg3d(a, b))
        .add(new KoGeLineSeg3d(b, c))
        .add(new KoGeLineSeg3d(c, d))
        .add(new KoGeLineSeg3d(d, a));
    return sides;
}

// A drawing manager whose server answers a new base view with success and
// no view.
class NoViewDrawingMgr : public KoCvDrawingMgr {
public:
    using KoCvDrawingMgr::KoCvDrawingMgr;
    // Success together with view 0 is the contradictory answer that the helper has to turn into a
    // failure of its own.
    KoCv::ErrorStatus addBaseView(DocId, const SheetId&, const kobk::ViewData&,
                                  ViewId& view) override {
        view = 0;
        return KoCv::eOk;
    }
};

class NoViewAppMgr : public KoCvBrkAppMgr {
public:
    // The helper gets its drawing manager through the wrapper's application manager, so overriding
    // this one accessor is enough to put the false answer in its way.
    KoCvDrawingMgr& drawingMgr() override { return mDrawings; }

private:
    NoViewDrawingMgr mDrawings{this};
};

// A wrapper of a document that another wrapper owns.
class BorrowingWrapper : public KoCvBdrWrapper {
public:
    BorrowingWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database, std::uint32_t documentId)
        : KoCvBdrWrapper(owner, database) {
        // Gives this wrapper the id of the server drawing that already exists, so the helper finds
        // a drawing to add to.
        setDrawingDocumentId(documentId);
    }
    // Runs before the base class destructor, which therefore finds no document id here. The
    // document still belongs to the wrapper that made it, and the fixture goes on using it.
    ~BorrowingWrapper() override { setDrawingDocumentId(0); }
};

} // namespace

// Adds the call log, optional server faults and the layout to the server fixture, with builders
// for view descriptions. Tests work in host coordinates and read the result back from the server
// or its log.
class BdrRequestsHelperTest : public ViewRepServerTest {
protected:
    // The faults are handed over here, before the server runs, so a derived fixture has to have
    // filled mFaults by then. Filling it in the constructor is early enough, since GoogleTest
    // constructs the fixture before it calls SetUp.
    void beforeServerStarts() override {
        kotest::setServerCallLog(true);
        kotest::setServerFaults(mFaults);
    }

    void SetUp() override {
        ViewRepServerTest::SetUp();
        mLayout = layout(mDocument, L"Layout1");
    }

    // A description of a base view of the bracket at the host centre.
    KoDbViewRepInfo baseInfo(const KoGePoint3d& centre) const {
        // The eye at y = -100 and the target at y = 20 share x and z, so the view looks straight
        // along +y with z up. The sheet id is filled in as well; a test that wants the helper to
        // find a sheet has to set it back to 0.
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kFile, {}, mLayout);
        kobk::ViewData& data = *info.viewData();
        data.fullFileName = win::fromUtf8(mBracket.string());
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        info.setSheetId(mSheet);
        info.setCenter(centre);
        return info;
    }

    // A base view made by the edit function, and its view rep from the block.
    KoDbObjectId baseView(const KoGePoint3d& centre) {
        // The helper first adds the view on the server, then the block that the server made for it
        // is fetched, and the host view rep is built from both. The result is a parent that knows
        // its server view, as child views need.
        KoDbViewRepInfo info = baseInfo(centre);
        std::uint64_t view = 0;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_EQ(BdrRequestsHelper::addBaseView(&info, mWrapper, view), S_OK);
        std::vector<std::uint8_t> block;
        EXPECT_TRUE(takeBlock(block));
        return testviews::make(info, block);
    }

    // A child of the parent at the host centre.
    KoDbViewRepInfo childInfo(const KoDbObjectId& parent, KoDbViewRep::ViewType type,
                              const KoGePoint3d& centre) const {
        // The contents of the base view's data are copied into this description's own data, so the
        // temporary from baseInfo() may go at the end of the statement. Layout, sheet and centre
        // are no part of that data and are set one by one.
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kFile, parent, mLayout);
        *info.viewData() = *baseInfo(centre).viewData();
        info.setViewType(type);
        info.setSheetId(mSheet);
        info.setCenter(centre);
        return info;
    }

    // Asks the server itself where the view is, so the answer is in the server's units and does
    // not depend on what the host view rep says.
    KoGePoint2d serverCentre(std::uint64_t view) const {
        KoGePoint2d centre(0, 0);
        EXPECT_EQ(drawings().getViewCenterPoint(doc(), view, centre, nullptr), KoCv::eOk);
        return centre;
    }

    // Empty unless a derived fixture fills it, so the plain tests run against a server without
    // faults.
    std::vector<kotest::ServerFault> mFaults;
    KoDbObjectId mLayout;
};

// One table in a millimetre and an inch drawing: the server holds centimetres.
TEST_F(BdrRequestsHelperTest, CentresReachTheServerInItsUnits) {
    // The first four points are given to the helper in drawing units; the last four are what the
    // server must then report in centimetres.
    struct Case {
        KoDbUnits units;
        KoGePoint3d base, moved, section, detail;
        KoGePoint2d serverBase, serverMoved, serverSection, serverDetail;
    };
    // In the millimetre row the section lies 180 - 100 = 80 mm right of the host's base view, so 8
    // cm right of the moved server view: 20 + 8 = 28. The detail lies 80 mm below, giving 8 - 8 =
    // 0. In inches the same offset of 8 is 20.32 cm, so 50.8 + 20.32 = 71.12.
    const Case cases[] = {
        {KoDbUnits::kMillimeters,
         {100, 50, 0},
         {200, 80, 0},
         {180, 50, 0},
         {100, -30, 0},
         {10, 5},
         {20, 8},
         {28, 8},
         {20, 0}},
        {KoDbUnits::kInches,
         {10, 5, 0},
         {20, 8, 0},
         {18, 5, 0},
         {10, -3, 0},
         {25.4, 12.7},
         {50.8, 20.32},
         {71.12, 20.32},
         {50.8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.units));
        // The units have to be set before the base view is made, since its centre is already
        // converted when it is sent.
        database()->setInsunits(c.units);
        const KoDbObjectId base = baseView(c.base);
        const std::uint64_t baseServer = serverIdOf(base);
        EXPECT_TRUE(serverCentre(baseServer).isEqualTo(c.serverBase));

        // moveView takes host coordinates too: 200, 80 in millimetres must arrive as 20, 8.
        ASSERT_EQ(BdrRequestsHelper::moveView(base, c.moved.x, c.moved.y), S_OK);
        EXPECT_TRUE(serverCentre(baseServer).isEqualTo(c.serverMoved));
        // The host view rep stays where it was: a child is placed by its
        // offset from it, from the parent's centre on the server.
        const KoDbViewRepInfo section = childInfo(base, KoDbViewRep::kSectionView, c.section);
        OwnedCurves line;
        line.add(new KoGeLineSeg3d({0, 20, -10}, {0, 20, 50}));
        std::uint64_t sectionView = 0;
        ASSERT_EQ(BdrRequestsHelper::addSectionView(&section, mWrapper, line.curves, kNoTags,
                                                    kNoTags, sectionView),
                  S_OK);
        // Converting the host centre alone would give 18, 5 in the millimetre row. The expected
        // 28, 8 comes out only if the offset is added to the parent's centre on the server.
        EXPECT_TRUE(serverCentre(sectionView).isEqualTo(c.serverSection));
        std::vector<std::uint8_t> block;
        ASSERT_TRUE(takeBlock(block));

        const KoDbViewRepInfo detail = childInfo(base, KoDbViewRep::kDetailView, c.detail);
        OwnedCurves circle;
        // A full circle is closed, so it is accepted as a detail boundary; an open arc is refused
        // in a later test.
        circle.add(new KoGeCircArc3d({30, 0, 20}, {0, -1, 0}, 5));
        std::uint64_t detailView = 0;
        ASSERT_EQ(BdrRequestsHelper::addDetailView(&detail, mWrapper, circle.curves, detailView),
                  S_OK);
        EXPECT_TRUE(serverCentre(detailView).isEqualTo(c.serverDetail));
        ASSERT_TRUE(takeBlock(block));
    }
}

// Neither the description's centre nor the caller's curves change, on
// success or when the server refuses the sketch.
TEST_F(BdrRequestsHelperTest, WhatIsSentIsAConvertedCopy) {
    KoDbViewRepInfo base = baseInfo({100, 50, 0});
    std::uint64_t view = 0;
    ASSERT_EQ(BdrRequestsHelper::addBaseView(&base, mWrapper, view), S_OK);
    // The helper gets a pointer it could write through, so the centre is compared after the call
    // to show that the conversion was done on a copy.
    EXPECT_TRUE(base.center().isEqualTo({100, 50, 0}));
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(takeBlock(block));
    const KoDbObjectId parent = testviews::make(base, block);

    // The first pass uses the parent just made and succeeds; the second swaps in a parent with an
    // unknown server view, so the helper leaves by its failure path.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        KoDbObjectId sectionParent = parent;
        if (refused) {
            // A parent whose server view the server does not have.
            sectionParent = testviews::make(database(), KoDbViewRep::kFile, {}, 999);
        }
        const KoDbViewRepInfo section =
            childInfo(sectionParent, KoDbViewRep::kSectionView, {180, 50, 0});
        OwnedCurves line;
        line.add(new KoGeLineSeg3d({0, 20, -10}, {0, 20, 50}));
        std::uint64_t sectionView = 0;
        EXPECT_EQ(BdrRequestsHelper::addSectionView(&section, mWrapper, line.curves, kNoTags,
                                                    kNoTags, sectionView),
                  refused ? E_FAIL : S_OK);
        // A refused section leaves no block to fetch, so one is expected only in the successful
        // pass.
        if (!refused) {
            ASSERT_TRUE(takeBlock(block));
        }
        // The curve objects are still the caller's own, so a conversion done in place, or one not
        // undone after the refusal, would show in these end points.
        const auto& sent = static_cast<const KoGeLineSeg3d&>(*line.curves[0]);
        EXPECT_TRUE(sent.startPoint().isEqualTo({0, 20, -10}));
        EXPECT_TRUE(sent.endPoint().isEqualTo({0, 20, 50}));
        EXPECT_TRUE(section.center().isEqualTo({180, 50, 0}));
    }
    // A detail boundary is tried as well, with a closed square in place of the section line. Its
    // first corner must still be 20, 10 afterwards.
    OwnedCurves boundary = square(20, 10, 10);
    const KoDbViewRepInfo detail = childInfo(parent, KoDbViewRep::kDetailView, {100, -30, 0});
    std::uint64_t detailView = 0;
    ASSERT_EQ(BdrRequestsHelper::addDetailView(&detail, mWrapper, boundary.curves, detailView),
              S_OK);
    EXPECT_TRUE(detail.center().isEqualTo({100, -30, 0}));
    ASSERT_TRUE(takeBlock(block));
    EXPECT_TRUE(
        static_cast<const KoGeLineSeg3d&>(*boundary.curves[0]).startPoint().isEqualTo({20, 10, 0}));
}

// One argument is null at a time: first the description with a good wrapper, then the wrapper with
// a good description. The view id starts at 7 so that the 0 seen afterwards must have been written
// by a refused call.
TEST_F(BdrRequestsHelperTest, AddsWithoutDescriptionOrServerDrawingAnswerEPointer) {
    KoDbViewRepInfo info = baseInfo({0, 0, 0});
    OwnedCurves none;
    std::uint64_t view = 7;
    for (const bool noInfo : {true, false}) {
        KoDbViewRepInfo* given = noInfo ? nullptr : &info;
        IKoCvBdrWrapper* wrapper = noInfo ? mWrapper : nullptr;
        EXPECT_EQ(BdrRequestsHelper::addBaseView(given, wrapper, view), E_POINTER);
        EXPECT_EQ(
            BdrRequestsHelper::addSectionView(given, wrapper, none.curves, kNoTags, kNoTags, view),
            E_POINTER);
        EXPECT_EQ(BdrRequestsHelper::addDetailView(given, wrapper, none.curves, view), E_POINTER);
        EXPECT_EQ(view, 0u);
    }
    // None of the six refused calls got as far as the server call with this number.
    EXPECT_EQ(callsOf(9), 0);
}

TEST_F(BdrRequestsHelperTest, ASuccessWithoutAViewIsAFailure) {
    // Kept for the process: a manager's end disconnects the server.
    static NoViewAppMgr* const noViews = new NoViewAppMgr;
    // Same database and server drawing as the fixture's wrapper, but with the manager that answers
    // without a view.
    BorrowingWrapper wrapper(*noViews, database(), doc());
    KoDbViewRepInfo info = baseInfo({0, 0, 0});
    std::uint64_t view = 5;
    // The status alone says success, so the helper must look at the returned id as well. It
    // answers E_FAIL and leaves 0 in place of the caller's 5.
    EXPECT_EQ(BdrRequestsHelper::addBaseView(&info, &wrapper, view), E_FAIL);
    EXPECT_EQ(view, 0u);
    // Besides the return value, the failure must leave a record on the error stack. The emptiness
    // check is an ASSERT because back() on an empty list is undefined.
    const auto records = KoCv::errorStack().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().code, KoCv::eDrawingSheetUnavailable);
    EXPECT_STREQ(records.back().sourceFile, "BdrRequestsHelper");
    // Source name and line are part of the expected record, so a change to what the helper reports
    // here has to be made in this test too.
    EXPECT_EQ(records.back().line, 100);
}

// Three sides of a square, an open arc: no two boundary points, so nothing
// is asked of the server.
TEST_F(BdrRequestsHelperTest, ADetailBoundaryWithoutTwoPointsFailsBeforeTheServer) {
    const KoDbObjectId parent = baseView({100, 50, 0});
    OwnedCurves threeSides = square(20, 10, 10);
    // Drops the closing side from the list that is passed on; owned still holds the curve and
    // frees it.
    threeSides.curves.removeLast();
    OwnedCurves arc;
    // The arc runs from 0 to 1.0 radian, so its ends do not meet, unlike the full circle used for
    // a valid detail.
    arc.add(new KoGeCircArc3d({30, 0, 20}, {0, -1, 0}, {1, 0, 0}, 5, 0, 1.0));
    // The loop goes over pointers because an initializer list copies its elements and OwnedCurves,
    // with its unique_ptr members, cannot be copied.
    for (const OwnedCurves* boundary : {&threeSides, &arc}) {
        const KoDbViewRepInfo detail = childInfo(parent, KoDbViewRep::kDetailView, {0, 0, 0});
        std::uint64_t view = 0;
        EXPECT_EQ(BdrRequestsHelper::addDetailView(&detail, mWrapper, boundary->curves, view),
                  E_FAIL);
        EXPECT_TRUE(detail.center().isEqualTo({0, 0, 0}));
    }
    // The parent was added with other calls, so a count of zero here speaks for the two refused
    // details alone.
    EXPECT_EQ(callsOf(kAddDetailView), 0);
    EXPECT_EQ(callsOf(91), 0) << "not even the parent's centre";
}

TEST_F(BdrRequestsHelperTest, ABaseViewFindsItsLayoutsSheetOnlyWhenItHasNone) {
    KoDbViewRepInfo known = baseInfo({0, 0, 0});
    std::uint64_t view = 0;
    // The count is taken first and compared as a difference, so sheets created while the fixture
    // was set up do not matter.
    const int sheetsBefore = callsOf(kCreateSheet);
    ASSERT_EQ(BdrRequestsHelper::addBaseView(&known, mWrapper, view), S_OK);
    EXPECT_EQ(callsOf(kCreateSheet), sheetsBefore);
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(takeBlock(block));

    // A layout without a sheet gets one, and the description takes it.
    KoDbObjectId other;
    KoDbObjectId otherBlock;
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Second", other, otherBlock, database()),
              Vorn::eOk);
    KoDbViewRepInfo fresh = baseInfo({0, 0, 0});
    fresh.setLayoutId(other);
    // Undoes the sheet id from baseInfo(); 0 is what makes the helper look for the layout's sheet.
    fresh.setSheetId(0);
    ASSERT_EQ(BdrRequestsHelper::addBaseView(&fresh, mWrapper, view), S_OK);
    EXPECT_EQ(callsOf(kCreateSheet), sheetsBefore + 1);
    // The helper writes the new sheet's id back into the description. It must differ from mSheet,
    // or the view would have landed on the first layout's sheet.
    EXPECT_NE(fresh.sheetId(), 0u);
    EXPECT_NE(fresh.sheetId(), mSheet);
    ASSERT_TRUE(takeBlock(block));
}

// Builds the state in which copySheet is called: the host has already copied the layout, while its
// view reps still point at the source sheet on the server.
class CopySheetTest : public BdrRequestsHelperTest {
protected:
    // The host's copy of a layout: a new layout whose view reps still name
    // the source sheet's server views.
    KoDbObjectId copiedLayout(const std::vector<std::uint64_t>& serverViews,
                              KoDbObjectIdArray& viewReps) {
        KoDbObjectId copy;
        KoDbObjectId copyBlock;
        EXPECT_EQ(kodbLayoutManager()->createLayout(L"Copy", copy, copyBlock, database()),
                  Vorn::eOk);
        for (std::uint64_t serverView : serverViews) {
            KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kFile, {}, copy);
            info.setSheetId(mSheet);
            // The view reps are appended in the order of serverViews, so viewReps[i] starts out
            // naming serverViews[i]. The block bytes carry that id and a single segment as
            // geometry.
            viewReps.append(testviews::make(
                info,
                testviews::blockBytes(serverView, {testviews::Segment{{0, 0, 0}, {1, 0, 0}}})));
        }
        return copy;
    }

    // The mapped server views of the layout's sheet.
    std::vector<std::uint64_t> mappedViews(const KoDbObjectId& layoutId) const {
        // The layout leads to its sheet id, and the sheet id to the list of mapped views. The list
        // stays empty if the mappings cannot be opened or hold no entry for the sheet.
        std::uint32_t sheet = 0;
        KoDbCorvaneMappingsUtil::getBdrSheetIdFromMappings(database(), layoutId, sheet);
        KoDbObjectPointer<KoDbCorvaneMappings> mappings(
            KoDbCorvaneMappingsUtil::corvaneMappingsId(database(), false), KoDbOpenMode::kForRead);
        std::vector<std::uint64_t> views;
        if (mappings.openStatus() == Vorn::eOk)
            for (const auto& mapped : mappings->sheets())
                if (mapped.sheetId == sheet)
                    for (const auto& view : mapped.views)
                        views.push_back(view.viewId);
        return views;
    }
};

// Two views on the source sheet and a view rep naming a view of no sheet:
// the two are copied onto the new sheet, their view reps re-pointed and
// mapped; the third view rep is left as it was and not mapped.
TEST_F(CopySheetTest, CopiesTheSheetsViewsAndMapsOnlyTheViewRepsItRepointed) {
    const std::uint64_t first = serverIdOf(baseView({100, 50, 0}));
    const std::uint64_t second = serverIdOf(baseView({200, 50, 0}));
    KoDbObjectIdArray viewReps;
    // Views 0 and 1 of the copy name real views of the source sheet; 999 stands for a view rep
    // that has nothing to be re-pointed to.
    const KoDbObjectId copy = copiedLayout({first, second, 999}, viewReps);

    std::uint32_t newSheet = 0;
    ASSERT_EQ(BdrRequestsHelper::copySheet(mSheet, copy, newSheet), S_OK);

    ASSERT_NE(newSheet, 0u);
    ASSERT_NE(newSheet, mSheet);
    KoCvDrawingMgr::ViewIds onNewSheet;
    // Reads the new sheet from the server. The comparisons by index below also pin down the order:
    // the first copied view belongs to the first view rep.
    ASSERT_EQ(drawings().getDrawingViews(doc(), newSheet, onNewSheet, nullptr), KoCv::eOk);
    ASSERT_EQ(onNewSheet.size(), 2u);
    EXPECT_EQ(serverIdOf(viewReps[0]), onNewSheet[0]);
    EXPECT_EQ(serverIdOf(viewReps[1]), onNewSheet[1]);
    EXPECT_EQ(serverIdOf(viewReps[2]), 999u);
    // Compares the whole list, so an extra entry for 999 would fail as well as a missing one.
    EXPECT_EQ(mappedViews(copy), onNewSheet);
    // Copying must leave the source sheet with exactly its two views, under their old ids.
    KoCvDrawingMgr::ViewIds onSource;
    ASSERT_EQ(drawings().getDrawingViews(doc(), mSheet, onSource, nullptr), KoCv::eOk);
    EXPECT_EQ(onSource, (KoCvDrawingMgr::ViewIds{first, second}));
}

TEST_F(CopySheetTest, AnEmptySheetGivesANewSheetAndMapsNothing) {
    KoDbObjectIdArray viewReps;
    const KoDbObjectId copy = copiedLayout({}, viewReps);
    std::uint32_t newSheet = 0;
    ASSERT_EQ(BdrRequestsHelper::copySheet(mSheet, copy, newSheet), S_OK);
    EXPECT_NE(newSheet, 0u);
    // With no view on the source sheet there is nothing to copy, yet the new sheet is still
    // created and its id returned.
    EXPECT_EQ(callsOf(kCopyView), 0);
    EXPECT_TRUE(mappedViews(copy).empty());
}

TEST_F(CopySheetTest, NoSourceSheetOrLayoutFails) {
    // Starts at 5 so that the 0 at the end shows the output being cleared on failure. The first
    // call lacks the sheet, the second the layout.
    std::uint32_t newSheet = 5;
    EXPECT_EQ(BdrRequestsHelper::copySheet(0, mLayout, newSheet), E_FAIL);
    EXPECT_EQ(BdrRequestsHelper::copySheet(mSheet, KoDbObjectId::kNull, newSheet), E_FAIL);
    EXPECT_EQ(newSheet, 0u);
}

class FailedCopyViewTest : public CopySheetTest {
protected:
    // Set in the constructor because the faults are passed on while the server is being started,
    // which is before the body of the test runs.
    FailedCopyViewTest() { mFaults = {{kotest::ServerInterface::drawingManager, kCopyView, 2}}; }
};

TEST_F(FailedCopyViewTest, AViewThatCannotBeCopiedFailsTheCopy) {
    const std::uint64_t first = serverIdOf(baseView({100, 50, 0}));
    const std::uint64_t second = serverIdOf(baseView({200, 50, 0}));
    KoDbObjectIdArray viewReps;
    const KoDbObjectId copy = copiedLayout({first, second}, viewReps);
    std::uint32_t newSheet = 0;
    EXPECT_EQ(BdrRequestsHelper::copySheet(mSheet, copy, newSheet), E_FAIL);
    // After a failed copy the layout must have no mapped views, not even for a view that was
    // copied before the failure.
    EXPECT_TRUE(mappedViews(copy).empty());
}

TEST_F(BdrRequestsHelperTest, AlignmentIsMadeLevelBesideTheParentAndBroken) {
    const KoDbObjectId base = baseView({100, 100, 0});
    struct Case {
        KoGePoint3d centre;
        const char* horizontal;
    };
    // The parent is at 100, 100. The child at 250, 100 shares its y, so the alignment is
    // horizontal and logged as -1; the child at 100, 250 shares its x, so it is vertical and
    // logged as 0.
    for (const Case& c : {Case{{250, 100, 0}, "-1"}, Case{{100, 250, 0}, "0"}}) {
        std::vector<std::uint8_t> block;
        KoDbViewRepInfo info = childInfo(base, KoDbViewRep::kProjectedView, c.centre);
        std::uint64_t view = 0;
        // The projected view is added on the server directly, with the same arguments in both
        // cases. What differs is the centre of the host view rep, so that is what the expected
        // flag follows from.
        ASSERT_EQ(drawings().addProjectedView(doc(), serverIdOf(base), 1, {0, 0, 0}, view, nullptr),
                  KoCv::eOk);
        ASSERT_TRUE(takeBlock(block));
        const KoDbObjectId child = testviews::make(
            info, testviews::blockBytes(view, {testviews::Segment{{0, 0, 0}, {1, 0, 0}}}));
        ASSERT_EQ(BdrRequestsHelper::breakViewAlignment(child), S_OK);
        ASSERT_EQ(BdrRequestsHelper::createViewAlignment(child), S_OK);
        const auto log = kotest::serverCallLog();
        // Guards the index below: size() - 2 on a shorter log would wrap round, as the type is
        // unsigned.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2],
                  "dm 16 " + std::to_string(doc()) + " " + std::to_string(view))
            << "the alignment was broken first";
        // The last call names the parent's server view first, then the child's, then the flag for
        // horizontal.
        EXPECT_EQ(log.back(), "dm 17 " + std::to_string(doc()) + " " +
                                  std::to_string(serverIdOf(base)) + " " + std::to_string(view) +
                                  " " + c.horizontal);
    }
    // A base view has no parent to be aligned with, and a null id names no view to move; both are
    // answered with E_FAIL.
    EXPECT_EQ(BdrRequestsHelper::createViewAlignment(base), E_FAIL) << "no parent";
    EXPECT_EQ(BdrRequestsHelper::moveView(KoDbObjectId::kNull, 1, 1), E_FAIL);
}

// The drawing manager's composites against the stand-in server: a projected
// view placed from host positions, a host view info pushed to its server
// view by view type, and the drawing's shaded-view settings sent to the
// server.

#include "OperationsFixture.h"
#include "ServerDrawingFixture.h"

#include "kocore/KoEdColorSettingsTesting.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using ViewId = KoCvDrawingMgr::ViewId;
using Record = std::tuple<int, std::string, int>;

// Copies the error stack into tuples of code, source file and line so that a whole stack can be
// compared with one EXPECT_EQ. A null source file becomes an empty string, because a std::string
// cannot be built from null.
std::vector<Record> errors() {
    std::vector<Record> out;
    for (const KoCv::ErrorRecord& r : KoCv::errorStack().records())
        out.emplace_back(r.code, r.sourceFile ? r.sourceFile : "", r.line);
    return out;
}

// The server's log entries of the drawing-manager method at a position.
std::vector<std::string> callsOf(int position) {
    // The trailing space keeps a position from matching longer numbers: without it, position 5
    // would also collect the entries of 59.
    const std::string prefix = "dm " + std::to_string(position) + " ";
    std::vector<std::string> calls;
    for (const std::string& call : kotest::serverCallLog())
        if (call.rfind(prefix, 0) == 0)
            calls.push_back(call);
    return calls;
}

// The module's read of the hidden-line block channel.
struct BlockReader : OperationsFixture {
    using OperationsFixture::readBlock;
};

// Positions as they appear after dm in the server's call log; callsOf matches on them, so they
// must equal the server's numbering.
constexpr int kEditView = 11;
constexpr int kSetShadedViewOption = 32;
constexpr int kEditSectionView = 45;
constexpr int kEditDetailView = 59;

// Opens one drawing with a server document for each test and offers helpers that build views in
// server units and view infos in host units.
class DrawingMgrCompositesTest : public ServerDrawingTest {
protected:
    void SetUp() override {
        ServerDrawingTest::SetUp();
        mDocument = openDrawing();
        mWrapper = serverDrawing(mDocument);
        // The helpers pass this id to the server through doc(), so a test without a server
        // document stops here.
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
    }
    void TearDown() override {
        // The colours set by a test live outside the fixture, so without this reset a later test
        // could see them.
        kotest::resetCurrentColors();
        ServerDrawingTest::TearDown();
    }

    KoDbDatabase* database() const { return mDocument->database(); }
    KoCvDrawingMgr::DocId doc() const { return mWrapper->drawingDocumentId(); }

    // A base view of the example bracket on a new sheet, centred at centre
    // (server units).
    ViewId baseView(const KoGePoint3d& centre) {
        // The checks in this helper are EXPECT and not ASSERT, because a googletest ASSERT returns
        // without a value and so needs a void function.
        KoCvDrawingMgr::SheetId sheet = 0;
        EXPECT_EQ(drawings().createSheet(doc(), layout(mDocument, L"Layout1"), sheet, nullptr),
                  KoCv::eOk);
        kobk::ViewData data;
        data.fullFileName = win::fromUtf8((std::filesystem::path(__FILE__).parent_path() /
                                           "../../examples/models/lbracket.kmodel")
                                              .lexically_normal()
                                              .string());
        // The eye sits 120 units from the target along negative y, so the view looks along
        // positive y with z up.
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        ViewId view = 0;
        EXPECT_EQ(drawings().addBaseView(doc(), sheet, data, view), KoCv::eOk);
        // The new view's block is taken here so that the next view created, such as a projected
        // one, can hand over its own.
        takeBlock();
        EXPECT_EQ(drawings().setViewCenterPoint(doc(), view, centre, nullptr), KoCv::eOk);
        return view;
    }

    // The server hands over one hidden-line block at a time.
    static void takeBlock() {
        KoHiddenLineBlock block;
        EXPECT_TRUE(BlockReader::readBlock(block));
    }

    // A view info of the drawing whose parent is the server view, with host
    // centres of parent and view.
    KoDbViewRepInfo projectedInfo(ViewId parent, const KoGePoint3d& parentCentre,
                                  const KoGePoint3d& centre) const {
        // Both centres are host values, and placement depends on their difference, not on where
        // either of them lies.
        KoDbViewRepInfo info;
        info.setDatabase(database());
        info.setParentViewBriskenId(parent);
        info.setParentViewCenter(parentCentre);
        info.setCenter(centre);
        return info;
    }

    KoGePoint2d serverCentre(ViewId view) {
        // Starts at a value that none of the placement cases expects, so a centre that was not
        // written shows up in the comparison.
        KoGePoint2d centre(-1.0, -1.0);
        EXPECT_EQ(drawings().getViewCenterPoint(doc(), view, centre, nullptr), KoCv::eOk);
        return centre;
    }

    void setResolution(int resolution) {
        // The resolution is stored in the database's standard and not passed to the sync call, so
        // this must run before syncShadedViewOptionToBrisken.
        KoDbViewRepStandardInfo standard;
        standard.resolutionType = resolution;
        ASSERT_EQ(KoDbViewRepStandardUtil::setViewRepStandardInfo(database(), standard, true),
                  Vorn::eOk);
    }

    KoApDocument* mDocument = nullptr;
    KoCvBdrWrapper* mWrapper = nullptr;
};

// One placement, with both host centres in the given units. On each axis, expected is 5 plus the
// host offset converted to centimetres.
struct PlacementCase {
    const char* name;
    KoDbUnits units;
    KoGePoint3d parentCentre; // host
    KoGePoint3d centre;       // host
    KoGePoint2d expected;     // server, from a parent at (5, 5)
};

class ProjectedPlacementTest : public DrawingMgrCompositesTest,
                               public ::testing::WithParamInterface<PlacementCase> {};

// The host offset from the parent reaches the server in centimetres, measured
// from where the server has the parent.
TEST_P(ProjectedPlacementTest, KeepsTheHostOffsetFromTheParentInServerUnits) {
    // The units decide how the host offset is converted, so they must be set before the projected
    // view is made.
    database()->setInsunits(GetParam().units);
    const ViewId parent = baseView({5, 5, 0});
    const KoDbViewRepInfo info = projectedInfo(parent, GetParam().parentCentre, GetParam().centre);
    ViewId created = 0;
    ASSERT_EQ(drawings().createBriskenProjectedView(&info, mWrapper, KoCorvaneObj::kRight, doc(),
                                                    nullptr, created),
              KoCv::eOk);
    takeBlock();
    ASSERT_NE(created, 0u);
    EXPECT_NE(created, parent);
    const KoGePoint2d placed = serverCentre(created);
    EXPECT_NEAR(placed.x, GetParam().expected.x, 1e-9);
    EXPECT_NEAR(placed.y, GetParam().expected.y, 1e-9);
    EXPECT_TRUE(errors().empty());
}

// In millimetres the offset is (100, 0), which is (10, 0) cm, so the view lands at (5 + 10, 5) =
// (15, 5). In inches the offset (-1 / 2.54, -2 / 2.54) is (-1, -2) cm, which gives (4, 3). The
// second case also has different z values, 7 and 3, which must not affect the result.
INSTANTIATE_TEST_SUITE_P(Units, ProjectedPlacementTest,
                         ::testing::Values(PlacementCase{"MillimetresRight",
                                                         KoDbUnits::kMillimeters,
                                                         {200, 300, 0},
                                                         {300, 300, 0},
                                                         {15, 5}},
                                           PlacementCase{"InchesBelowLeft",
                                                         KoDbUnits::kInches,
                                                         {10, 10, 7},
                                                         {10 - 1 / 2.54, 10 - 2 / 2.54, 3},
                                                         {4, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingMgrCompositesTest, ProjectedViewFailuresAnswerFiftySeven) {
    database()->setInsunits(KoDbUnits::kMillimeters);
    const ViewId parent = baseView({5, 5, 0});
    const KoDbViewRepInfo info = projectedInfo(parent, {0, 0, 0}, {100, 0, 0});
    ViewId created = 0;
    // Clearing the stack first means that errors() shows the records of one call alone.
    const auto create = [&](const KoDbViewRepInfo* i, KoCvBdrWrapper* w,
                            KoCorvaneObj::ViewRepZoneType zone) {
        KoCv::errorStack().clear();
        return drawings().createBriskenProjectedView(i, w, zone, doc(), nullptr, created);
    };

    EXPECT_EQ(create(nullptr, mWrapper, KoCorvaneObj::kRight), KoCv::eCreateProjectedViewFailed);
    EXPECT_EQ(create(&info, nullptr, KoCorvaneObj::kRight), KoCv::eCreateProjectedViewFailed);
    EXPECT_TRUE(errors().empty()) << "the callers report these";

    // A parent id the server does not know fails at the lookup of the parent's centre, so the
    // record is that of getViewCenterPoint, 43 at 1732, and the composite adds none of its own.
    const KoDbViewRepInfo orphan = projectedInfo(parent + 1000, {0, 0, 0}, {100, 0, 0});
    EXPECT_EQ(create(&orphan, mWrapper, KoCorvaneObj::kRight), KoCv::eCreateProjectedViewFailed);
    EXPECT_EQ(errors(), (std::vector<Record>{{43, "BrkAppMgr", 1732}}));

    // With an undefined zone the parent is found and the creation itself fails, which leaves two
    // records, one at 485 and then one at 1780.
    EXPECT_EQ(create(&info, mWrapper, KoCorvaneObj::kUndefined), KoCv::eCreateProjectedViewFailed);
    EXPECT_EQ(errors(), (std::vector<Record>{{57, "BrkAppMgr", 485}, {57, "BrkAppMgr", 1780}}));
    // None of the failing calls may have written the output, which has been 0 since its
    // declaration.
    EXPECT_EQ(created, 0u);
}

struct EditCase {
    const char* name;
    kobk::ViewEnums::EViewType type;
    int position; // of the server method that must be called
};

class EditByViewTypeTest : public DrawingMgrCompositesTest,
                           public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditByViewTypeTest, CallsTheEditOfTheViewType) {
    const ViewId view = baseView({5, 5, 0});
    KoDbViewRepInfo info;
    info.setDatabase(database());
    info.viewData()->viewType = GetParam().type;
    info.viewData()->fullFileName = win::fromUtf8("edited.kmodel");
    EXPECT_EQ(drawings().editBriskenView(&info, view, nullptr), KoCv::eOk);
    // The expected method must be logged once and the other two not at all, so an edit sent twice
    // or to a second method fails as well.
    for (const int position : {kEditView, kEditSectionView, kEditDetailView})
        EXPECT_EQ(callsOf(position).size(), position == GetParam().position ? 1u : 0u) << position;
    kobk::ViewData stored;
    // Reads the view back from the server, so the test shows that the data arrived and not merely
    // that a method was called.
    ASSERT_EQ(
        KoCvBrkAppMgr::comClient()->getDrawingViewDataById(doc(), view, false, stored, nullptr),
        S_OK);
    EXPECT_EQ(stored.fullFileName, win::fromUtf8("edited.kmodel"));

    // A view the server does not have: the edit's own record, then the composite's.
    KoCv::errorStack().clear();
    EXPECT_EQ(drawings().editBriskenView(&info, view + 1000, nullptr), KoCv::eEditViewFailed);
    // Two records are required but only the last is compared, since the first belongs to the edit
    // method and so depends on the view type.
    const std::vector<Record> records = errors();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back(), Record(65, "", 0));
}

// Section and detail views have edit methods of their own; projected and base views share
// kEditView.
INSTANTIATE_TEST_SUITE_P(
    ViewTypes, EditByViewTypeTest,
    ::testing::Values(EditCase{"Section", kobk::ViewEnums::kSectionView, kEditSectionView},
                      EditCase{"Detail", kobk::ViewEnums::kDetailView, kEditDetailView},
                      EditCase{"Projected", kobk::ViewEnums::kProjectedView, kEditView},
                      EditCase{"Base", kobk::ViewEnums::kBaseView, kEditView}),
    [](const auto& info) { return std::string(info.param.name); });

// There are three ways to lack a server document: no info, an info with no database, and a
// database for which no server drawing was made. Each is refused before the edit method is called
// and leaves no record.
TEST_F(DrawingMgrCompositesTest, EditWithoutADrawingOrItsServerDocumentAnswersTwentySeven) {
    EXPECT_EQ(drawings().editBriskenView(nullptr, 1, nullptr), KoCv::eEditViewFailed);
    KoDbViewRepInfo info;
    EXPECT_EQ(drawings().editBriskenView(&info, 1, nullptr), KoCv::eEditViewFailed);
    KoDbDatabase other;
    info.setDatabase(&other);
    EXPECT_EQ(drawings().editBriskenView(&info, 1, nullptr), KoCv::eEditViewFailed);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(callsOf(kEditView).empty());
}

// The colour is the layout background; the resolution is the standard's,
// with or without a layout (the stand-in's plot settings keep it).
TEST_F(DrawingMgrCompositesTest, ShadedViewOptionSendsTheLayoutBackgroundAndTheResolution) {
    // The second colour is the one expected at the server; the first differs so that a mix-up of
    // the two would show.
    kotest::setCurrentColors({0x00101010, 0x00C0FFEE});
    setResolution(300);
    ASSERT_EQ(drawings().syncShadedViewOptionToBrisken(database(), nullptr, KoDbObjectId()),
              KoCv::eOk);
    ASSERT_EQ(drawings().syncShadedViewOptionToBrisken(database(), nullptr,
                                                       layout(mDocument, L"Layout1")),
              KoCv::eOk);
    const auto calls = callsOf(kSetShadedViewOption);
    ASSERT_EQ(calls.size(), 2u);
    // This gives dm 32 12648430 300, which is 0x00C0FFEE in decimal followed by the resolution.
    // Only this prefix is compared, so the rest of an entry is free.
    const std::string expected = "dm 32 " + std::to_string(0x00C0FFEE) + " 300";
    for (const std::string& call : calls)
        EXPECT_EQ(call.substr(0, expected.size()), expected) << call;
    EXPECT_TRUE(errors().empty());
}

// The stack is not cleared between the two failures, so the single record at the end also shows
// that the null database left none.
TEST_F(DrawingMgrCompositesTest, ShadedViewOptionFailuresAnswerOneHundredEighteen) {
    constexpr KoCv::ErrorStatus kFailed{118};
    EXPECT_EQ(drawings().syncShadedViewOptionToBrisken(nullptr, nullptr, KoDbObjectId()), kFailed);
    setResolution(0); // refused by the server
    EXPECT_EQ(drawings().syncShadedViewOptionToBrisken(database(), nullptr, KoDbObjectId()),
              kFailed);
    EXPECT_EQ(errors(), (std::vector<Record>{{KoCv::eShadedViewOptionFailed, "BrkAppMgr", 800}}));
}

} // namespace

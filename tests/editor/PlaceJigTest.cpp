// The place jig: zones around the parent, the zone offsets, and projected
// placement from scripted pointer input.

#include "ViewEditorFixture.h"
#include "editor/IKoCvViewPlaceJigOwner.h"
#include "FakePlaceJigOwner.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoEdJigTesting.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoGiTransientTesting.h"
#include "kocore/testing.h"
#include "kodb/KoDbLinetypeTableRecord.h"
#include "kodb/KoDbObjectPointer.h"
#include "shell/KoCorvaneUtil.h"
#include "support/ModuleResources.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <cmath>

namespace {

// Checks a view placement jig at three levels: its static zone and size arithmetic, its stored
// zone offsets, and whole runs driven by queued input. For a run, the fixture opens a document,
// hands its database to the view info and ties editor and info to the owner that the jig asks.
// Answers are queued before run() starts, because run() consumes them drag by drag; the prompt and
// transient recorders are read afterwards. Those recorders are shared state, so a test that runs
// several cases resets them first. Jigs are destroyed inside the test body, while the editor and
// document still exist.
KoDbExtents box(double x0, double y0, double x1, double y1) {
    KoDbExtents extents;
    extents.set({x0, y0, 0.0}, {x1, y1, 0.0});
    return extents;
}

// x and y are rounded results, so they get a tolerance; z has to be exactly 0, since an offset may
// not leave the sheet plane.
void expectNear(const KoGeVector3d& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
    EXPECT_EQ(actual.z, 0.0);
}

// Zones count counter-clockwise from the right side (1) through above (3), left (5) and below (7),
// with the diagonals on even numbers and the centre as 0. Outside the box, a point level with its
// y range 45 to 55 is right or left, and one within its x range 40 to 60 is above or below.
// Inside, the distances from the centre are compared after dividing by the half sizes 10 and 5:
// (58, 51) gives 0.8 against 0.2, so it is right.
TEST(PlaceJigZones, ComputeZone) {
    // A parent 20 by 10 around (50, 50); its point is off the box's centre so
    // that a snap shows which coordinate it took.
    const KoDbExtents parent = box(40, 45, 60, 55);
    const KoGePoint3d parentPoint(51, 49, 0);
    struct Case {
        KoGePoint3d in;
        int zone;
        KoGePoint3d out;
    };
    // Each row gives the pointer, the zone and the point after snapping. The ties show an uneven
    // rule: (55, 52.5) and (45, 52.5) are 0.5 against 0.5 and go to the sides, but (45, 47.5) goes
    // to the bottom.
    const Case cases[] = {
        {{50, 50, 0}, 0, {50, 50, 0}}, // exactly the centre: not snapped
        {{70, 52, 0}, 1, {70, 49, 0}}, // right: y onto the parent
        {{70, 60, 0}, 2, {70, 60, 0}}, // diagonal zones keep the point
        {{45, 60, 0}, 3, {51, 60, 0}}, // above: x onto the parent
        {{30, 60, 0}, 4, {30, 60, 0}},
        {{30, 46, 0}, 5, {30, 49, 0}},
        {{30, 40, 0}, 6, {30, 40, 0}},
        {{55, 40, 0}, 7, {51, 40, 0}},
        {{70, 40, 0}, 8, {70, 40, 0}},
        {{60, 55, 0}, 1, {60, 49, 0}},   // the corner is inside, on a diagonal
        {{58, 51, 0}, 1, {58, 49, 0}},   // inside, nearer the right side
        {{52, 54, 0}, 3, {51, 54, 0}},   // inside, nearer the top
        {{42, 50.5, 0}, 5, {42, 49, 0}}, // inside, nearer the left
        {{50.5, 46, 0}, 7, {51, 46, 0}}, // inside, nearer the bottom
        {{55, 52.5, 0}, 1, {55, 49, 0}}, // on the rising diagonal: right
        {{45, 52.5, 0}, 5, {45, 49, 0}}, // on the falling diagonal: left
        {{45, 47.5, 0}, 7, {51, 47.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        // computeZone() changes the point it is given, so it works on a copy and the table row
        // stays as it was.
        KoGePoint3d point = c.in;
        EXPECT_EQ(KoCvViewPlaceJig::computeZone(point, parent, parentPoint), c.zone);
        // Compared exactly: a snapped coordinate is taken over from the parent point, not
        // calculated.
        EXPECT_EQ(point.x, c.out.x);
        EXPECT_EQ(point.y, c.out.y);
    }

    // Without a parent position there are no zones: the result is -1 and the point stays
    // untouched. With the parent above, y would have gone from 52 to 49.
    const KoCvViewPlaceJig noParent;
    KoGePoint3d point(70, 52, 0);
    EXPECT_EQ(noParent.computeZone(point), -1);
    EXPECT_EQ(point.y, 52);
}

// Opposite zones share one line, so 1 and 5 are both horizontal and 4 and 8 both (-1, 1); the
// centre uses that diagonal too. The diagonals are not of unit length, so code that projects onto
// them has to divide by the squared length.
TEST(PlaceJigZones, AlignmentDirections) {
    const double expected[9][2] = {{-1, 1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1},
                                   {1, 0},  {1, 1}, {0, 1}, {-1, 1}};
    for (int zone = 0; zone < 9; ++zone) {
        SCOPED_TRACE(zone);
        expectNear(KoCvViewPlaceJig::alignmentDirection(zone), expected[zone][0],
                   expected[zone][1]);
    }
}

// Three parts make up the offsets. The alignment point is the centre less its projection on the
// direction: (3, 4) along (1, 1) loses 3.5 each way and leaves (-0.5, 0.5). The image centre is
// the middle of the box times the scale, here (1, 1) × 2. The third is the camera target less the
// reference, in the view's own axes and scaled, here (1, 2) × 2.
TEST(PlaceJigZones, ZoneOffsets) {
    struct Case {
        const char* name;
        KoGePoint3d centre;
        KoGeVector3d direction;
        KoDbExtents image;
        double scale;
        KoDbViewRepCamera camera;
        KoGePoint3d reference;
        // The parts are kept apart from the expected offsets so that a failure can be traced to
        // one of them. In the camera row from the right, the view's horizontal axis is world y and
        // its vertical one world z, so (0, 3, -2) × 3 becomes (9, -6).
        double alignment[2], imageCentre[2], reference2[2];
    };
    const Case cases[] = {
        {"along (1,1) from the top view",
         {3, 4, 0},
         {1, 1, 0},
         box(-2, -1, 4, 3),
         2.0,
         KoDbViewRepCamera({1, 2, 10}, {1, 2, 0}, {0, 1, 0}),
         {0, 0, 0},
         {-0.5, 0.5},
         {2, 2},
         {2, 4}},
        {"along (-1,1)",
         {3, 4, 0},
         {-1, 1, 0},
         box(0, 0, 2, 2),
         1.0,
         KoDbViewRepCamera({1, 2, 10}, {1, 2, 0}, {0, 1, 0}),
         {1, 2, 0},
         {3.5, 3.5},
         {1, 1},
         {0, 0}},
        {"horizontal, a camera from the right",
         {7, -3, 0},
         {1, 0, 0},
         box(-1, -1, 1, 1),
         3.0,
         KoDbViewRepCamera({10, 0, 0}, {0, 0, 0}, {0, 0, 1}),
         {0, -3, 2},
         {0, -3},
         {0, 0},
         {9, -6}},
        {"vertical",
         {7, -3, 0},
         {0, 1, 0},
         box(1, 1, 3, 5),
         0.5,
         KoDbViewRepCamera({0, 0, 5}, {0, 0, 0}, {0, 1, 0}),
         {0, 0, 0},
         {7, 0},
         {1, 1.5},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoCvViewPlaceJig jig;
        jig.setZoneOffsets(4, c.centre, c.direction, c.image, c.scale, c.camera, c.reference);
        // The flag chooses the anchor: true works from the image centre, false from the reference
        // point. The first row expects (2 + 0.5, 2 - 0.5) = (2.5, 1.5).
        expectNear(jig.zoneOffset(4, true), c.imageCentre[0] - c.alignment[0],
                   c.imageCentre[1] - c.alignment[1]);
        // For the first row this is -(-0.5 + 2) and -(0.5 + 4), so (-1.5, -4.5).
        expectNear(jig.zoneOffset(4, false), -(c.alignment[0] + c.reference2[0]),
                   -(c.alignment[1] + c.reference2[1]));
        expectNear(jig.zoneOffset(3, true), 0, 0); // no entry: on the pointer
        expectNear(jig.zoneOffset(3, false), 0, 0);
    }

    // A zone's offsets are those of the last image built for it.
    KoCvViewPlaceJig jig;
    const KoDbViewRepCamera top({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    // Taken alone, this call would give (2, -3) and (0, -5). The second call for the same zone has
    // to replace both values, not add to them.
    jig.setZoneOffsets(1, {0, 5, 0}, {1, 0, 0}, box(0, 0, 4, 4), 1.0, top, {0, 0, 0});
    jig.setZoneOffsets(1, {0, 1, 0}, {1, 0, 0}, box(0, 0, 2, 2), 1.0, top, {0, 0, 0});
    // From the second call: image centre (1, 1) less alignment point (0, 1).
    expectNear(jig.zoneOffset(1, true), 1, 0);
    expectNear(jig.zoneOffset(1, false), 0, -1);
}

// Reads the expected text from the same resources as the jig, so the tests don't depend on its
// wording. The module's resources have to be attached first, which SetUp() does.
std::wstring text(unsigned id) {
    return KoCorvaneUtil::loadResourceString(id).str();
}

class TestOwner : public FakePlaceJigOwner {
public:
    using FakePlaceJigOwner::FakePlaceJigOwner;
};

// An editor on a document of its own, with the module's own texts, so the
// jig's prompts carry their keywords.
class PlaceJigTest : public PlatformTest {
protected:
    // The parent's point is the box's centre here, so a snapped coordinate is 50. The jig takes
    // ownership of the parent position but gets only the address of the fixture's owner, so it has
    // to go before the fixture does.
    std::unique_ptr<KoCvViewPlaceJig> projectedJig() {
        auto jig = std::make_unique<KoCvViewPlaceJig>(&owner, KoCvViewPlaceJig::kProjected);
        auto parent =
            std::make_unique<KoCvViewPlaceJig::ViewPositionInfo>(KoGePoint3d(50, 50, 0), -1);
        parent->extents = box(40, 45, 60, 55);
        jig->setParentPosition(std::move(parent));
        return jig;
    }
    // The order matters: the info needs the open document's database, and the editor needs the
    // info. The resources come first because the jig's prompts are read from them.
    void SetUp() override {
        PlatformTest::SetUp();
        mResources = std::make_unique<kotest::ModuleResources>();
        ASSERT_TRUE(mResources->attached());
        mDocument = koDocManagerPtr()->openDocument(L"placejig.dwg");
        info.setDatabase(mDocument->database());
        editor = std::make_unique<TestEditor>();
        editor->setActiveViewRepInfo(&info);
        // The owner was built with a null editor because none existed yet. It gets a plain
        // pointer; the fixture keeps the ownership.
        owner.editor = editor.get();
    }
    // The editor goes while the platform is still up, and the base class is torn down last. The
    // owner still holds the old pointer after this, so no jig may be left by now.
    void TearDown() override {
        editor.reset();
        mResources.reset();
        PlatformTest::TearDown();
    }

    KoDbViewRepInfo info;
    std::unique_ptr<TestEditor> editor;
    // Declared after info, whose address it keeps, so it is destroyed before it.
    TestOwner owner{nullptr, &info};
    KoApDocument* mDocument = nullptr;
    std::unique_ptr<kotest::ModuleResources> mResources;
};

// Each input string ends one drag. Within a string the semicolon separates pointer samples, and
// the last one is the click: "90,30;80,53" finishes at (80, 53), which is in zone 1 and snaps to
// (80, 50).
TEST_F(PlaceJigTest, ProjectedPlacementFromScriptedInput) {
    using P = std::vector<std::pair<int, KoGePoint3d>>;
    struct Case {
        const char* name;
        std::vector<std::wstring> inputs; // one per drag; "" is Enter
        // Both Enter and eXit end with 0, even with nothing placed. Cancel gives -4 but keeps the
        // views placed before it.
        int status;
        P placements;
    };
    const Case cases[] = {
        {"Enter at once", {L""}, 0, {}},
        {"eXit before any view finishes", {L"eXit"}, 0, {}},
        {"clicks, then Enter",
         {L"90,30;80,53", L"50,70;52,80", L""},
         0,
         {{1, {80, 50, 0}}, {3, {50, 80, 0}}}},
        {"a diagonal keeps its point", {L"80,80", L"eXit"}, 0, {{2, {80, 80, 0}}}},
        {"Undo removes the last", {L"80,50", L"20,50", L"Undo", L""}, 0, {{1, {80, 50, 0}}}},
        {"Undo of the only view, then exit", {L"80,50", L"Undo", L"eXit"}, 0, {}},
        {"a click in zone 0 places nothing", {L"50,50", L"80,50", L""}, 0, {{1, {80, 50, 0}}}},
        {"cancel", {L"80,50", L"\x03"}, -4, {{1, {80, 50, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders add up over runs, and the counts below are compared with this case alone.
        kotest::resetPrompts();
        kotest::resetTransients();
        // The whole script is queued up front because run() doesn't return between drags. The
        // character 3 is just this table's mark for a cancel.
        for (const std::wstring& input : c.inputs) {
            if (input.empty())
                kotest::answerEnter();
            else if (input == L"\x03")
                kotest::answerCancel();
            else
                kotest::answer(input);
        }
        auto jig = projectedJig();
        EXPECT_EQ(jig->run(), c.status);
        // The finished bit has the value 1 and is set for a normal end, not for a cancel.
        EXPECT_EQ(jig->state() & KoCvViewPlaceJig::kFinished, c.status == 0 ? 1u : 0u);
        std::vector<KoCvViewPlaceJig::Placement> placements;
        // The return value tells whether there is at least one placement, so an empty list gives
        // false even after a run that ended with 0.
        EXPECT_EQ(jig->getProjectedViewPlacements(placements), !c.placements.empty());
        // Has to stop the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(placements.size(), c.placements.size());
        for (std::size_t i = 0; i < placements.size(); ++i) {
            EXPECT_EQ(placements[i].first, c.placements[i].first);
            EXPECT_TRUE(placements[i].second.isEqualTo(c.placements[i].second));
        }
        // A click in zone 0 and an Undo use up a drag as well, so the number of drags equals the
        // number of inputs, not of views.
        EXPECT_EQ(kotest::jigs().size(), c.inputs.size());
        // The placed views stay on screen until the jig goes, then nothing
        // is left behind.
        EXPECT_EQ(kotest::shownTransients().size(), c.placements.size());
        jig.reset();
        EXPECT_TRUE(kotest::shownTransients().empty());
        // A transient has to be taken off the screen before it is destroyed; the other order would
        // be counted here.
        EXPECT_EQ(kotest::transientsDestroyedWhileShown(), 0);
        EXPECT_EQ(kotest::transientMisuses(), 0);
    }
}

// The first drag has nothing to undo or finish, so its prompt and keywords differ from those of
// the second, which follows a placed view.
TEST_F(PlaceJigTest, PromptAndKeywordsFollowWhatIsPlaced) {
    kotest::answer(L"80,50");
    kotest::answerEnter();
    auto jig = projectedJig();
    ASSERT_EQ(jig->run(), 0);
    const auto& drags = kotest::jigs();
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].prompt, text(179));
    EXPECT_EQ(drags[0].keywords, text(270));
    EXPECT_EQ(drags[1].prompt, text(168));
    EXPECT_EQ(drags[1].keywords, text(169));
    // Tests that the bits 128, 2 and 1 are all set; further bits are allowed.
    EXPECT_EQ(drags[1].controls & 131, 131);
}

// run() has already released the preview and its helper when it returns. The explicit cleanup()
// and the destruction after it therefore find that work done, and must not erase a transient a
// second time.
TEST_F(PlaceJigTest, CleanupTwiceAndWithoutARun) {
    kotest::answer(L"80,50");
    kotest::answerEnter();
    auto jig = projectedJig();
    ASSERT_EQ(jig->run(), 0);
    EXPECT_EQ(jig->currentPreview(), nullptr);
    EXPECT_EQ(jig->previewHelper(), nullptr);
    jig->cleanup();
    jig.reset();
    EXPECT_EQ(kotest::transientMisuses(), 0);

    // Remembered so that the next run can be shown to add no drag. Nothing is queued for it
    // either.
    const std::size_t drags = kotest::jigs().size();
    TestOwner none(editor.get(), nullptr);
    KoCvViewPlaceJig withoutInfo(&none, KoCvViewPlaceJig::kProjected);
    // An owner without view info makes run() give up before the first drag, with the same -4 as a
    // cancel.
    EXPECT_EQ(withoutInfo.run(), -4);
    EXPECT_EQ(kotest::jigs().size(), drags);
}

} // namespace

namespace {

// A copy of the record's values, so that the record is closed again before a test compares them.
struct LinetypeState {
    bool exists = false, erased = false;
    std::vector<double> dashes;
    double patternLength = 0.0;
};

// A failed lookup and a failed open both give the default state, in which exists is false. A test
// that expects erased to be false may therefore need to check exists too.
LinetypeState linetype(KoDbDatabase* database) {
    LinetypeState state;
    KoDbObjectId id;
    if (KoDbLinetypeTableRecord::lookUp(database, L"VORN_CVVIEWPLACE_LINETYPE", id) != Vorn::eOk)
        return state;
    // The last argument is true because the tests have to read a record that a jig has already
    // erased.
    KoDbObjectPointer<KoDbLinetypeTableRecord> record(id, KoDbOpenMode::kForRead, true);
    if (record.openStatus() != Vorn::eOk)
        return state;
    state.exists = true;
    state.erased = record->isErased();
    state.dashes = record->dashes();
    state.patternLength = record->patternLength();
    return state;
}

// The blocks set the jigs' lifetimes, since the record is erased when the jig that asked for it is
// destroyed. Asking twice gives the same id, and a later jig revives the erased record instead of
// adding another under that name.
TEST_F(PlaceJigTest, ConnectorLinetypeIsMadeOnceAndErasedWithTheJig) {
    KoDbDatabase* database = mDocument->database();
    KoDbObjectId first;
    {
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
        first = jig.connectorLinetype();
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(jig.connectorLinetype(), first);
        EXPECT_FALSE(linetype(database).erased);
    }
    EXPECT_TRUE(linetype(database).erased);
    {
        // The next jig takes the same record back.
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
        EXPECT_EQ(jig.connectorLinetype(), first);
        EXPECT_FALSE(linetype(database).erased);
    }
    EXPECT_TRUE(linetype(database).erased);

    // A jig that never drew a connector leaves the record alone.
    { KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected); }
    EXPECT_TRUE(linetype(database).erased);
}

// The record exists and is not erased before the jig asks for it. The jig may use it, but erases
// only what it made or revived itself.
TEST_F(PlaceJigTest, AUsersLinetypeOfThatNameStays) {
    KoDbDatabase* database = mDocument->database();
    auto* own = new KoDbLinetypeTableRecord(L"VORN_CVVIEWPLACE_LINETYPE");
    KoDbObjectId id;
    ASSERT_EQ(KoDbLinetypeTableRecord::add(database, own, id), Vorn::eOk);
    {
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
        EXPECT_EQ(jig.connectorLinetype(), id);
    }
    EXPECT_TRUE(linetype(database).exists);
    EXPECT_FALSE(linetype(database).erased);
}

// The pattern is 10 millimetres long: 6.25 + 1.25 + 1.25 + 1.25, where negative entries are gaps.
// An imperial drawing gets the same lengths in inches, so f is 1 / 25.4 and the pattern is about
// 0.394 long.
TEST_F(PlaceJigTest, DashesFollowTheMeasurement) {
    struct Case {
        std::int16_t measurement;
        double f;
    };
    for (const Case c : {Case{1, 1.0}, Case{0, 0.03937007874}}) {
        SCOPED_TRACE(c.measurement);
        // A document for each measurement, because the linetype record lives in the database and
        // would otherwise be found again by the second case.
        KoApDocument* document =
            koDocManagerPtr()->openDocument(c.measurement ? L"metric.dwg" : L"imperial.dwg");
        // Has to come before the linetype is asked for, since that is when the dashes are worked
        // out.
        document->database()->setMeasurement(c.measurement);
        KoDbViewRepInfo drawingInfo;
        drawingInfo.setDatabase(document->database());
        TestEditor onDocument;
        onDocument.setActiveViewRepInfo(&drawingInfo);
        TestOwner drawingOwner(&onDocument, &drawingInfo);
        KoCvViewPlaceJig jig(&drawingOwner, KoCvViewPlaceJig::kProjected);
        // This call also creates the record that is read next.
        ASSERT_FALSE(jig.connectorLinetype().isNull());
        const LinetypeState state = linetype(document->database());
        EXPECT_EQ(state.patternLength, 10.0 * c.f);
        EXPECT_EQ(state.dashes,
                  (std::vector<double>{6.25 * c.f, -1.25 * c.f, 1.25 * c.f, -1.25 * c.f}));
    }
}

} // namespace

namespace {

// The border is taken off, the rest is enlarged by 1.2, and pixels are rounded down: 109.2 × 11 =
// 1201.2 gives 1201. Whole pixels per millimetre are used in metric drawings, so 20 per inch gives
// 0 and fails. At most 4096 pixels are accepted; the row just above that comes to 4097.
TEST(PlaceJigPreview, ModelSpaceImageSize) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double width, height, offset;
        int dpi, measurement;
        bool ok;
        // The defaults let the failing rows leave out results that are not compared.
        double paperWidth = 0.0, paperHeight = 0.0;
        int pixelWidth = 0, pixelHeight = 0;
    };
    const Case cases[] = {
        // 300 per inch is 11 per millimetre; 91 × 1.2 = 109.2, 41 × 1.2 = 49.2.
        {"metric", 101, 51, 10, 300, 1, true, 109.2, 49.2, 1201, 541},
        {"imperial", 2.5, 1.5, 0.5, 96, 0, true, 2.4, 1.2, 230, 115},
        {"no larger than the border", 10, 51, 10, 300, 1, false},
        {"smaller than the border", 5, 51, 10, 300, 1, false},
        {"under one pixel", 10.05, 51, 10, 300, 1, false},
        {"no resolution", 101, 51, 10, 0, 1, false},
        {"a metric resolution under 25.4", 101, 51, 10, 20, 1, false},
        {"huge", 1e6, 51, 10, 300, 1, false},
        {"just too wide", 4096.0 / 11 / 1.2 + 10 + 0.1, 51, 10, 300, 1, false},
        {"not finite", nan, 51, 10, 300, 1, false},
        {"infinite", 101, INFINITY, 10, 300, 1, false},
        {"negative resolution", 101, 51, 10, -300, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with a value that shows whether a failing call wrote to it.
        KoCvViewPlaceJig::ModelSpaceImageSize size{7, 7, 7, 7};
        EXPECT_EQ(KoCvViewPlaceJig::modelSpaceImageSize(c.width, c.height, c.offset, c.dpi,
                                                        c.measurement, size),
                  c.ok);
        if (!c.ok) {
            EXPECT_EQ(size.pixelWidth, 7); // nothing written
            continue;
        }
        EXPECT_NEAR(size.paperWidth, c.paperWidth, 1e-9);
        EXPECT_NEAR(size.paperHeight, c.paperHeight, 1e-9);
        EXPECT_EQ(size.pixelWidth, c.pixelWidth);
        EXPECT_EQ(size.pixelHeight, c.pixelHeight);
    }
}

} // namespace

namespace {

// Sees the current preview as each sample leaves it.
class WatchedJig : public KoCvViewPlaceJig {
public:
    using KoCvViewPlaceJig::KoCvViewPlaceJig;
    // The base class goes first, so that zone, linetype and placement are those of this sample.
    // Its result is passed on, or watching would change how the drag behaves. The preview is there
    // during a drag but gone after run(), so values are copied and no pointer is kept.
    bool update() override {
        const bool drawn = KoCvViewPlaceJig::update();
        const KoCvViewPreview* preview = currentPreview();
        seen.push_back({zone(), preview->connectorLinetype,
                        (preview->displayFlags & KoCvViewPreview::kConnector) != 0,
                        preview->placement.translation()});
        return drawn;
    }
    struct Seen {
        int zone;
        KoDbObjectId linetype;
        bool connector;
        KoGeVector3d at;
    };
    // One entry for each pointer sample, in order.
    std::vector<Seen> seen;
};

// One drag passes through five zones, and the Enter after it adds no sample. Odd zones are in line
// with the parent and get the dashed connector; the diagonals get the continuous one.
TEST_F(PlaceJigTest, TheConnectorIsDashedInOrthogonalZones) {
    kotest::answer(L"80,52;80,80;52,80;20,80;20,20");
    kotest::answerEnter();
    // Built by hand because projectedJig() makes the plain class, which records nothing.
    WatchedJig jig(&owner, KoCvViewPlaceJig::kProjected);
    auto parent = std::make_unique<KoCvViewPlaceJig::ViewPositionInfo>(KoGePoint3d(50, 50, 0), -1);
    parent->extents = box(40, 45, 60, 55);
    jig.setParentPosition(std::move(parent));
    ASSERT_EQ(jig.run(), 0);
    const KoDbObjectId dashed = jig.connectorLinetype();
    const KoDbObjectId continuous = mDocument->database()->continuousLinetype();
    ASSERT_FALSE(dashed.isNull());
    // If the two ids were equal, the comparison in the loop would prove nothing.
    ASSERT_NE(dashed, continuous);
    const int zones[] = {1, 2, 3, 4, 6};
    const double at[][2] = {{80, 50}, {80, 80}, {50, 80}, {20, 80}, {20, 20}};
    ASSERT_EQ(jig.seen.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(jig.seen[i].zone, zones[i]);
        EXPECT_TRUE(jig.seen[i].connector);
        EXPECT_EQ(jig.seen[i].linetype, zones[i] % 2 ? dashed : continuous);
        // The preview sits at the snapped point itself: the sample (80, 52) is expected at (80,
        // 50).
        expectNear(jig.seen[i].at, at[i][0], at[i][1]);
    }
}

} // namespace

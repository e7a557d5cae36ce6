// The place jig beside a parent: the section view slides along its line with
// the depth line shown, the detail view drags its model edge, and the move
// loop keeps a moved view aligned with its parent.

#include "FakePlaceJigOwner.h"
#include "ViewEditorFixture.h"
#include "editor/KoCvViewDepthLine.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoEdJigTesting.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoGiTransientManager.h"
#include "kocore/KoGiTransientTesting.h"
#include "kocore/testing.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoGiRecordingViewportDraw.h"
#include "shell/KoCorvaneUtil.h"
#include "support/ModuleResources.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbViewProp.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <string>
#include <vector>

namespace {

using Jig = KoCvViewPlaceJig;
// The test's own addTransient and eraseTransient calls share this empty list, so a drawable is
// erased with the same viewport list it was added with.
const KoArray<int> kNoViewports;

// Flat extents at z 0; the lower left corner comes first.
KoDbExtents box(double x0, double y0, double x1, double y1) {
    KoDbExtents extents;
    extents.set({x0, y0, 0.0}, {x1, y1, 0.0});
    return extents;
}

// Computed x and y may carry rounding, so they get a tolerance. z is compared exactly, because a
// placement that leaves the paper plane is an error however small the offset.
void expectPoint(const KoGePoint3d& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_EQ(actual.z, 0.0);
}

// The owner notes the cursor badges each time a drag begins (the jig
// flushes the graphics just before).
class BadgeOwner : public FakePlaceJigOwner {
public:
    using FakePlaceJigOwner::FakePlaceJigOwner;
    // The base call runs first so that its own bookkeeping stays intact; then the number of badges
    // up at that moment is appended. One drag with one badge therefore leaves the vector {1},
    // while a second flush or a missing badge would change it.
    void flushGraphics() override {
        FakePlaceJigOwner::flushGraphics();
        badgesAtFlush.push_back(kotest::cursorBadges().size());
    }
    std::vector<std::size_t> badgesAtFlush;
};

// A jig on a document of its own with the module's texts, a parent 20 by 10
// around (50, 50), and symbols in the paper space open for write as the
// symbol commands hold them.
class PlaceJigSectionTest : public PlatformTest {
protected:
    // The module's texts must be attached before a test compares prompts with loaded strings, so a
    // failed attachment ends the set-up at once. The owner was constructed with a null editor,
    // because the editor needs the running platform; its pointer is filled in last.
    void SetUp() override {
        PlatformTest::SetUp();
        mResources = std::make_unique<kotest::ModuleResources>();
        ASSERT_TRUE(mResources->attached());
        mDocument = koDocManagerPtr()->openDocument(L"placejigsection.dwg");
        info.setDatabase(mDocument->database());
        editor = std::make_unique<TestEditor>();
        editor->setActiveViewRepInfo(&info);
        owner.editor = editor.get();
    }
    // The symbols are still open for write and have to be closed while the platform and its
    // document exist. The base tear-down therefore comes last.
    void TearDown() override {
        for (KoDbEntity* symbol : mSymbols)
            symbol->close();
        editor.reset();
        mResources.reset();
        PlatformTest::TearDown();
    }

    // The jig takes over the parent position but keeps only a pointer to the fixture's owner, so
    // it must be gone before the fixture is. The extents are set by hand, since no view rep stands
    // behind this parent: 40 to 60 in x and 45 to 55 in y.
    std::unique_ptr<Jig> jigWithParent(unsigned mode) {
        auto jig = std::make_unique<Jig>(&owner, mode);
        auto parent = std::make_unique<Jig::ViewPositionInfo>(KoGePoint3d(50, 50, 0), -1);
        parent->extents = box(40, 45, 60, 55);
        jig->setParentPosition(std::move(parent));
        return jig;
    }
    template <class T>
    T* addSymbol() {
        // The space is open for write only within this function. The symbol itself stays open
        // after the return, and its pointer is kept so that TearDown can close it.
        KoDbObjectPointer<KoDbBlockTableRecord> paper(mDocument->database()->currentSpaceId(),
                                                      KoDbOpenMode::kForWrite);
        KoDbObjectId id;
        auto* symbol = new T;
        EXPECT_EQ(paper->appendKoDbEntity(id, symbol), Vorn::eOk);
        mSymbols.push_back(symbol);
        return symbol;
    }
    // The order of the points matters: the line's direction from first to last decides which side
    // counts as left. For a line running towards +x, left is +y.
    KoDbSectionSymbol* sectionSymbol(const std::vector<KoGePoint3d>& points, bool left = false) {
        auto* symbol = addSymbol<KoDbSectionSymbol>();
        KoArray<KoGePoint3d> list;
        for (const KoGePoint3d& p : points)
            list.append(p);
        EXPECT_EQ(symbol->setSectionPoints(list), Vorn::eOk);
        EXPECT_EQ(symbol->setViewDirectionLeft(left), Vorn::eOk);
        return symbol;
    }
    // The symbol command shows its symbol; the jig redraws it.
    void show(KoDbEntity* entity) {
        kogiGetTransientManager()->addTransient(entity, kKoGiDirectShortTerm, 128, kNoViewports);
    }
    void hide(KoDbEntity* entity) {
        kogiGetTransientManager()->eraseTransient(entity, kNoViewports);
    }
    // The constraint is passed as its numeric value, 1 for the first segment and 2 for the last.
    // Tests call this again for each case because a drag writes the view direction back into the
    // same info.
    void sectionInfo(bool constrainToFirst, bool left) {
        info.setViewType(KoDbViewRep::kSectionView);
        info.setSectionConstrainTo(kobk::ViewEnums::ESectionConstrainTo(constrainToFirst ? 1 : 2));
        info.setIsSectionViewDirectionLeft(left);
    }
    // A view rep on the drawing's layout at the centre, looking down at the
    // origin at scale 1.
    KoDbObjectId viewRep(const KoGePoint3d& centre, const KoDbObjectId& parent = {},
                         double scale = 1.0) {
        const KoDbObjectId id = testviews::make(mDocument->database(), KoDbViewRep::kFile, parent);
        KoDbObjectPointer<KoDbViewRep> view(id, KoDbOpenMode::kForWrite);
        EXPECT_EQ(view.openStatus(), Vorn::eOk);
        KoDbImpViewRep& imp = *view->impViewRep();
        EXPECT_EQ(imp.setCamera({0, 0, 10}, {0, 0, 0}, {0, 1, 0}), Vorn::eOk);
        EXPECT_EQ(imp.setCenter(centre), Vorn::eOk);
        EXPECT_EQ(imp.setScale(KoDbObjectId::kNull, scale), Vorn::eOk);
        return id;
    }
    // Meant to be called once the jig is destroyed and the test has hidden its own symbol. It
    // tells apart a drawable still on show, one deleted while on show, and a wrong call to the
    // transient manager.
    void expectNothingLeft() {
        EXPECT_TRUE(kotest::shownTransients().empty());
        EXPECT_EQ(kotest::transientsDestroyedWhileShown(), 0);
        EXPECT_EQ(kotest::transientMisuses(), 0);
    }

    // The editor and the owner both point at this one object, so a result the jig writes is
    // visible here directly. It also lives through all cases of a test, so a case must set again
    // the values an earlier one may have changed.
    KoDbViewRepInfo info;
    std::unique_ptr<TestEditor> editor;
    BadgeOwner owner{nullptr, &info};
    KoApDocument* mDocument = nullptr;

private:
    std::unique_ptr<kotest::ModuleResources> mResources;
    // Symbols to close in TearDown; they are not deleted through these pointers.
    std::vector<KoDbEntity*> mSymbols;
};

// The line lies parallel to the cut, at depth times parent scale beyond the farthest point on the
// viewing side, and runs 0.5 past both ends. The first case gives 2 * 1.5 = 3 to the right, so y =
// -3 from x = -0.5 to 10.5. Without a parent description the factor is 1. In the aligned case only
// the segment from (10, 0) to (10, 10) counts, and its right side is x = 10 + 1 = 11.
TEST_F(PlaceJigSectionTest, DepthLine) {
    struct Case {
        const char* name;
        std::vector<KoGePoint3d> points;
        bool aligned; // the aligned projection: along the constrained segment only
        bool first, left;
        double depth, parentScale; // 0: no parent description
        // False where the segment has no length and so no direction to offset from; start and end
        // are then not compared.
        bool shown;
        KoGePoint3d start, end;
    };
    const Case cases[] = {
        {"two points, to the right",
         {{0, 0, 0}, {10, 0, 0}},
         false,
         true,
         false,
         2,
         1.5,
         true,
         {-0.5, -3, 0},
         {10.5, -3, 0}},
        {"two points, to the left, no parent scale",
         {{0, 0, 0}, {10, 0, 0}},
         false,
         true,
         true,
         2,
         0,
         true,
         {-0.5, 2, 0},
         {10.5, 2, 0}},
        {"aligned projection: the last segment",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         true,
         false,
         false,
         1,
         1,
         true,
         {11, -0.5, 0},
         {11, 10.5, 0}},
        {"stepped line, left: across all points",
         {{0, 0, 0}, {4, 0, 0}, {4, -2, 0}, {10, -2, 0}},
         false,
         true,
         true,
         1,
         1,
         true,
         {-0.5, 1, 0},
         {10.5, 1, 0}},
        {"stepped line, right: beyond the farthest point",
         {{0, 0, 0}, {4, 0, 0}, {4, -2, 0}, {10, -2, 0}},
         false,
         true,
         false,
         1,
         1,
         true,
         {-0.5, -3, 0},
         {10.5, -3, 0}},
        {"a segment of no length", {{3, 3, 0}, {3, 3, 0}}, false, true, false, 1, 1, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case with an empty record, so the count of one shown transient below
        // belongs to this case alone.
        kotest::resetTransients();
        sectionInfo(c.first, c.left);
        info.setSectionMethodAligned(c.aligned);
        info.setSectionDepthType(KoDbViewProp::kDepthDistance);
        KoDbViewProp::setConvertedSectionDepth(info, c.depth);
        KoDbViewRepInfo parent;
        parent.setScale(c.parentScale);
        // A scale of 0 in the table stands for an owner that offers no parent description at all,
        // not for a parent of scale 0.
        owner.parentInfo = c.parentScale > 0 ? &parent : nullptr;

        auto jig = jigWithParent(Jig::kSection);
        jig->initSectionLine(sectionSymbol(c.points));
        ASSERT_EQ(jig->updateDepthLine(), c.shown);
        if (c.shown) {
            ASSERT_NE(jig->depthLine(), nullptr);
            expectPoint(jig->depthLine()->start, c.start.x, c.start.y);
            expectPoint(jig->depthLine()->end, c.end.x, c.end.y);
            // The transient has to be the very object the jig returns, not a copy, and the only
            // one shown.
            ASSERT_EQ(kotest::shownTransients().size(), 1u);
            EXPECT_EQ(kotest::shownTransients()[0].drawable, jig->depthLine());
            EXPECT_EQ(kotest::shownTransients()[0].subMode, 128);
        } else {
            EXPECT_EQ(jig->depthLine(), nullptr);
        }

        // Another depth type takes the line away.
        info.setSectionDepthType(KoDbViewProp::kDepthFull);
        // Updating again must remove the line from the screen as well as from the jig. In the case
        // without length this also checks that there being no line to remove does no harm.
        EXPECT_FALSE(jig->updateDepthLine());
        EXPECT_EQ(jig->depthLine(), nullptr);
        EXPECT_TRUE(kotest::shownTransients().empty());
        // The parent info is local to this pass of the loop, so the owner must let go of it before
        // it goes out of scope.
        owner.parentInfo = nullptr;
    }
}

// Half the width is one pixel, or 1 / pixelsPerUnit in drawing units: 0.5 at 2 pixels a unit and 1
// at 1. The corners run start and end on the left of the line, then end and start on its right.
// For the line along y, left is -x, hence x = 0 first and x = 2 afterwards.
TEST(DepthLineDraw, ABandTwoPixelsWideAtAnyZoom) {
    struct Case {
        const char* name;
        KoGePoint3d start, end;
        double pixelsPerUnit;
        std::vector<KoGePoint3d> band; // empty: nothing drawn
    };
    const Case cases[] = {
        {"along x at 2 pixels a unit",
         {0, 0, 0},
         {4, 0, 0},
         2,
         {{0, 0.5, 0}, {4, 0.5, 0}, {4, -0.5, 0}, {0, -0.5, 0}}},
        {"along y at 1", {1, 1, 0}, {1, 3, 0}, 1, {{0, 1, 0}, {0, 3, 0}, {2, 3, 0}, {2, 1, 0}}},
        {"no length", {1, 1, 0}, {1, 1, 0}, 1, {}},
        {"end on, along z", {1, 1, 0}, {1, 1, 5}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoCvViewDepthLine line;
        line.start = c.start;
        line.end = c.end;
        kotest::RecordingViewportDraw draw;
        draw.setPixelsPerUnit(c.pixelsPerUnit);
        line.subViewportDraw(&draw);
        const auto polygons = draw.recordsOf(kotest::ViewportDrawRecord::polygon);
        // A line that has no length on the screen, including one seen end on, must record nothing
        // whatever, not even a colour.
        if (c.band.empty()) {
            EXPECT_TRUE(draw.records().empty());
            continue;
        }
        // The corners are compared in order, so a band with the right shape but another winding or
        // starting corner fails too.
        ASSERT_EQ(polygons.size(), 1u);
        ASSERT_EQ(polygons[0].points.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(polygons[0].points[i].isEqualTo(c.band[i])) << i;
        const auto colours = draw.recordsOf(kotest::ViewportDrawRecord::trueColor);
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[0].entityColor.colorMethod(), KoCmEntityColor::kForeground);
        EXPECT_EQ(draw.traits().fillType(), 1);
    }
}

TEST_F(PlaceJigSectionTest, SectionDragFollowsTheLineAndTheKeyFreesIt) {
    // A cut across the parent from left to right: aligned views slide along
    // the vertical through the parent's centre.
    struct Case {
        const char* name;
        // Inputs separated by semicolons: a point is a pointer sample, key16 a key press, and a
        // single number a typed distance. The last sample decides where the view lands.
        std::wstring samples;
        KoGePoint3d placed;
        // Expected after the drag: the view lies left of the cut, that is above y = 50, and
        // alignment to the parent is still on.
        bool left, aligned;
    };
    const Case cases[] = {
        {"above the line: left", L"62,70", {50, 70, 0}, true, true},
        {"below the line: right", L"62,70;62,30", {50, 30, 0}, false, true},
        {"key 16 frees the next samples", L"62,70;key16;62,30", {62, 30, 0}, true, false},
        {"twice aligns again", L"62,70;key16;62,30;key16;58,20", {50, 20, 0}, false, true},
        // The host puts a typed distance that far from the parent towards
        // the pointer; the view goes that far along its slide line.
        {"a typed distance", L"62,70;10", {50, 60, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        kotest::resetTransients();
        // The previous case may have turned the direction and switched alignment off, so both are
        // put back before the drag.
        sectionInfo(true, false);
        info.setAlignToBase(true);
        info.setSectionDepthType(KoDbViewProp::kDepthDistance);
        KoDbViewProp::setConvertedSectionDepth(info, 1.0);
        // The symbol starts out facing the opposite way to the expected result, so the check on it
        // below passes only if the drag really turns it.
        KoDbSectionSymbol* symbol = sectionSymbol({{30, 50, 0}, {70, 50, 0}}, !c.left);
        show(symbol);
        kotest::answer(c.samples);

        auto jig = jigWithParent(Jig::kSection);
        jig->setViewSymbol(symbol);
        ASSERT_TRUE(jig->initSectionLine(symbol));
        ASSERT_EQ(jig->placeSection(), 0);
        EXPECT_EQ(kotest::draggerKeyHandlerCount(), 0) << "the key is handed back";
        ASSERT_EQ(kotest::jigs().size(), 1u);
        EXPECT_EQ(kotest::jigs()[0].prompt, KoCorvaneUtil::loadResourceString(602).str());

        std::vector<Jig::Placement> placements;
        // A section drag yields one placement, and the point is read from there rather than from
        // the info.
        ASSERT_TRUE(jig->getProjectedViewPlacements(placements));
        ASSERT_EQ(placements.size(), 1u);
        EXPECT_EQ(placements[0].first, 1);
        expectPoint(placements[0].second, c.placed.x, c.placed.y);
        EXPECT_EQ(info.isSectionViewDirectionLeft(), c.left);
        EXPECT_EQ(symbol->isViewDirectionLeft(), c.left);
        EXPECT_EQ(info.sectionConstrainTo(), kobk::ViewEnums::ESectionConstrainTo(1));
        EXPECT_EQ(info.alignToBase(), c.aligned);
        // The depth line lies on the view's side of the cut.
        ASSERT_NE(jig->depthLine(), nullptr);
        // No parent description is set here, so the depth of 1.0 is used unscaled: 50 + 1 on the
        // left, 50 - 1 on the right.
        EXPECT_EQ(jig->depthLine()->start.y, c.left ? 51.0 : 49.0);

        // The jig goes first, taking its previews and the depth line off the screen. The symbol
        // was shown by the test and has to be hidden by it, or the final check would count it as
        // left over.
        jig.reset();
        hide(symbol);
        expectNothingLeft();
    }
}

// Whether key 16 is taken depends on the phase, not the mode alone: a projected view ignores it
// while being placed but accepts it in a move.
TEST_F(PlaceJigSectionTest, TheAlignmentKeyBelongsToSectionDragsAndMoves) {
    struct Case {
        unsigned mode, phase;
        bool handled;
    };
    const Case cases[] = {
        {Jig::kBase, Jig::kBaseDrag, false},     {Jig::kProjected, Jig::kProjectedDrag, false},
        {Jig::kDetail, Jig::kDetailDrag, false}, {Jig::kSection, Jig::kSectionDrag, true},
        {Jig::kProjected, Jig::kMoveDrag, true}, {Jig::kBase, Jig::kMoveDrag, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", phase " << c.phase);
        Jig jig(&owner, c.mode);
        jig.setPhase(c.phase);
        EXPECT_EQ(jig.onKey(16), c.handled);
        // The flag starts out true, so a handled key leaves it false and an ignored key leaves it
        // true. Key 15 is refused in every phase tried.
        EXPECT_EQ(jig.alignFlag(), !c.handled);
        EXPECT_FALSE(jig.onKey(15));
    }
    // The tooltip: during a section drag, and in a move only when the view
    // can be aligned.
    Jig section(&owner, Jig::kSection);
    // The text already in the buffer is a prefix to be kept; the tooltip is appended to it.
    wchar_t text[64] = L"Key: ";
    EXPECT_TRUE(section.keyTooltip(16, text, 64));
    EXPECT_EQ(std::wstring(text), L"Key: " + KoCorvaneUtil::loadResourceString(652).str());
    // Four characters leave room for the prefix, one more character and the terminator. The text
    // is cut short, yet the call still reports success.
    wchar_t small[4] = L"ab";
    EXPECT_TRUE(section.keyTooltip(16, small, 4));
    EXPECT_EQ(std::wstring(small),
              L"ab" + KoCorvaneUtil::loadResourceString(652).str().substr(0, 1));
    // This jig has been given no view to align, so even in the move phase it offers no tooltip.
    Jig move(&owner, Jig::kProjected);
    move.setPhase(Jig::kMoveDrag);
    wchar_t none[8] = L"";
    EXPECT_FALSE(move.keyTooltip(16, none, 8));
    EXPECT_FALSE(section.keyTooltip(15, none, 8));
}

// An aligned view keeps its own coordinate across the slide line: with type 1 it stays at y = 50
// while x follows the pointer, and with type 2 it stays at x = 120. Switching alignment on for an
// unaligned view takes the level from the parent instead, which gives y = 40. Type 0 and base
// views follow the pointer freely and leave the alignment flag as it was.
TEST_F(PlaceJigSectionTest, RunMoveAlignment) {
    // The edited view's parent at (50, 40); the view itself at (120, 50),
    // both looking at the origin, so its aligned place in the parent's
    // paper is the parent's centre.
    struct Case {
        const char* name;
        unsigned mode;
        KoDbViewRep::ViewType type;
        std::int32_t originalAlignment;
        bool alignToBase;
        std::wstring samples;
        KoGePoint3d moved;
        bool alignedAfter;
    };
    const Case cases[] = {
        {"type 0 moves freely",
         Jig::kProjected,
         KoDbViewRep::kProjectedView,
         0,
         true,
         L"130,70",
         {130, 70, 0},
         true},
        {"type 1 along x",
         Jig::kProjected,
         KoDbViewRep::kProjectedView,
         1,
         true,
         L"130,70",
         {130, 50, 0},
         true},
        {"type 2 along y",
         Jig::kProjected,
         KoDbViewRep::kProjectedView,
         2,
         true,
         L"130,70",
         {120, 70, 0},
         true},
        {"type 1 toggled off",
         Jig::kProjected,
         KoDbViewRep::kProjectedView,
         1,
         true,
         L"key16;130,70",
         {130, 70, 0},
         false},
        {"not aligned: free",
         Jig::kProjected,
         KoDbViewRep::kProjectedView,
         1,
         false,
         L"130,70",
         {130, 70, 0},
         false},
        {"not aligned, toggled on: level with the parent",
         Jig::kProjected,
         KoDbViewRep::kProjectedView,
         1,
         false,
         L"key16;130,70",
         {130, 40, 0},
         true},
        {"a base view moves freely",
         Jig::kBase,
         KoDbViewRep::kBaseView,
         1,
         true,
         L"130,70",
         {130, 70, 0},
         true},
    };
    const KoDbObjectId parent = viewRep({50, 40, 0});
    const KoDbObjectId view = viewRep({120, 50, 0}, parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        kotest::resetTransients();
        {
            // The inner scope closes the view rep again before the jig runs, since runMove needs
            // the alignment type just stored in it.
            KoDbObjectPointer<KoDbViewRep> body(view, KoDbOpenMode::kForWrite);
            body->setOriginalAlignmentType(c.originalAlignment);
        }
        info.setViewType(c.type);
        info.setViewRepId(view);
        info.setAlignToBase(c.alignToBase);
        kotest::answer(c.samples);
        owner.badgesAtFlush.clear();

        auto jig = std::make_unique<Jig>(&owner, c.mode);
        // In this test the parent position is the moved view itself, as no projected view has been
        // placed. Its result is therefore read back from parentPosition().
        jig->setParentPosition(
            std::make_unique<Jig::ViewPositionInfo>(KoGePoint3d(120, 50, 0), -1));
        EXPECT_EQ(jig->runMove(), 0);
        expectPoint(jig->parentPosition()->point, c.moved.x, c.moved.y);
        expectPoint(info.center(), c.moved.x, c.moved.y);
        EXPECT_EQ(info.alignToBase(), c.alignedAfter);
        ASSERT_EQ(kotest::jigs().size(), 1u);
        EXPECT_EQ(kotest::jigs()[0].prompt, KoCorvaneUtil::loadResourceString(214).str());
        // The move badge is beside the cursor during the drag only.
        EXPECT_EQ(owner.badgesAtFlush, std::vector<std::size_t>{1});
        // Badge and key handler must both be gone once the drag has ended, or they would act on
        // the next command.
        EXPECT_TRUE(kotest::cursorBadges().empty());
        EXPECT_EQ(kotest::draggerKeyHandlerCount(), 0);
        jig.reset();
        expectNothingLeft();
    }
}

// The status tells the caller how the move ended: 0 for a placed view, -1 for Enter or acceptance
// from elsewhere, -4 for cancel. Where it is not 0, both the jig's point and the info's centre
// must still be (120, 50).
TEST_F(PlaceJigSectionTest, RunMoveEndings) {
    struct Case {
        const char* name;
        std::wstring input; // "" Enter, "\x03" cancel
        // The owner's state bits during the drag. Bit 2 alone ends the move and discards the click
        // at (90, 70); with bit 16 set as well, the same click counts.
        std::uint32_t state;
        int status;
        KoGePoint3d at;
    };
    const Case cases[] = {
        {"a click", L"90,70", 0, 0, {90, 70, 0}},
        {"Enter keeps the place", L"", 0, -1, {120, 50, 0}},
        {"cancel keeps the place", L"\x03", 0, -4, {120, 50, 0}},
        {"accepted from the ribbon", L"90,70", 2, -1, {120, 50, 0}},
        {"accepted while updating", L"90,70", 2 | 16, 0, {90, 70, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        kotest::resetTransients();
        info.setViewType(KoDbViewRep::kBaseView);
        // An earlier case has moved the centre, so it is set back; otherwise a case that should
        // keep the place would compare with the wrong point.
        info.setCenter({120, 50, 0});
        owner.state = c.state;
        if (c.input.empty())
            kotest::answerEnter();
        else if (c.input == L"\x03")
            kotest::answerCancel();
        else
            kotest::answer(c.input);
        auto jig = std::make_unique<Jig>(&owner, Jig::kBase);
        jig->setParentPosition(
            std::make_unique<Jig::ViewPositionInfo>(KoGePoint3d(120, 50, 0), -1));
        EXPECT_EQ(jig->runMove(), c.status);
        expectPoint(jig->parentPosition()->point, c.at.x, c.at.y);
        expectPoint(info.center(), c.at.x, c.at.y);
        EXPECT_TRUE(kotest::cursorBadges().empty());
    }
    // The cases leave their last state in the owner, which would influence the run below.
    owner.state = 0;

    // Without a parent nothing is shown and nothing dragged.
    kotest::resetPrompts();
    owner.badgesAtFlush.clear();
    // runMove has to give up before it starts a drag: no jig is recorded and the graphics are not
    // flushed.
    Jig alone(&owner, Jig::kProjected);
    EXPECT_EQ(alone.runMove(), -1);
    EXPECT_TRUE(kotest::jigs().empty());
    EXPECT_TRUE(owner.badgesAtFlush.empty());
}

TEST_F(PlaceJigSectionTest, DetailViewDragsItsModelEdgeOrigin) {
    const KoDbObjectId parentView = viewRep({50, 50, 0}, {}, 2.0);
    // The base info refers to the parent's view rep, from which the scale of 2 for the model edge
    // comes.
    KoDbViewRepInfo base;
    base.setViewRepId(parentView);
    owner.baseInfo = &base;
    info.setViewType(KoDbViewRep::kDetailView);
    info.setDetailViewModelEdgeType(1);
    auto* symbol = addSymbol<KoDbDetailSymbol>();
    show(symbol);

    // Two samples, so the model edge must follow the last one and not stay where the first put it.
    kotest::answer(L"70,60;80,52");
    auto jig = jigWithParent(Jig::kDetail);
    jig->setViewSymbol(symbol);
    jig->setDetailCentre({45, 48, 0});
    ASSERT_EQ(jig->placeDetail(), 0);
    ASSERT_EQ(kotest::jigs().size(), 1u);
    EXPECT_EQ(kotest::jigs()[0].prompt, KoCorvaneUtil::loadResourceString(645).str());
    std::vector<Jig::Placement> placements;
    ASSERT_TRUE(jig->getProjectedViewPlacements(placements));
    expectPoint(placements[0].second, 80, 52);
    // The connector starts at the detail centre on the parent, not at the parent's own centre.
    expectPoint(jig->currentPreview()->connectorStart, 45, 48);
    // The preview's camera looks at the model's origin, which the parent
    // shows at its centre (50, 50): the model edge starts (45, 48) - (50, 50)
    // from the view, at the ratio of the scales, 1 / 2.
    expectPoint(symbol->modelEdgeOrigin(), 77.5, 51);

    // The move loop and the end of a mouse drag move the origin by the
    // view's own displacement.
    kotest::answer(L"85,40");
    // A placed view exists now, so the loop moves that one and leaves the parent alone. From (80,
    // 52) to (85, 40) is (5, -12), and the origin goes from (77.5, 51) to (82.5, 39).
    ASSERT_EQ(jig->runMove(), 0);
    expectPoint(jig->placedViews()[0]->point, 85, 40);
    expectPoint(symbol->modelEdgeOrigin(), 82.5, 39);
    jig->moveViewBy({-5, 2, 0});
    expectPoint(jig->placedViews()[0]->point, 80, 42);
    expectPoint(symbol->modelEdgeOrigin(), 77.5, 41);
    expectPoint(info.center(), 80, 42);

    // A model edge of type 0 is not drawn from the view: nothing follows.
    info.setDetailViewModelEdgeType(0);
    // An arbitrary point far from any computed origin, so that an unwanted update would show.
    ASSERT_EQ(symbol->setModelEdgeOrigin({1, 1, 0}), Vorn::eOk);
    jig->updateDetailModelEdge();
    expectPoint(symbol->modelEdgeOrigin(), 1, 1);

    jig.reset();
    hide(symbol);
    expectNothingLeft();
}

TEST_F(PlaceJigSectionTest, MouseHoverAndDrag) {
    auto jig = jigWithParent(Jig::kBase);
    kotest::answer(L"90,70");
    ASSERT_EQ(jig->runMove(), 0); // makes the current preview; the parent is at (90, 70)
    Jig::ViewPositionInfo& target = *jig->parentPosition();

    // Redraws are counted from here, because the move above has already flushed.
    const int flushes = owner.flushes;
    EXPECT_FALSE(jig->onMouseMove({1, 1, 0}, KoCvViewPreview::kGripHovered));
    EXPECT_EQ(target.preview->gripState, KoCvViewPreview::kGripHovered);
    EXPECT_EQ(owner.flushes, flushes + 1);
    EXPECT_FALSE(jig->onMouseMove({2, 2, 0}, KoCvViewPreview::kGripHovered));
    EXPECT_EQ(owner.flushes, flushes + 1) << "the same hover state draws nothing";

    // Phase 6: the current preview follows the pointer from the anchor; a
    // repeated point changes nothing.
    kogiGetTransientManager()->addTransient(jig->currentPreview(), kKoGiDirectShortTerm, 128,
                                            kNoViewports);
    jig->setPhase(Jig::kMouseDrag);
    jig->setDragAnchor({100, 100, 0});
    // The pointer is (3, -4) from the anchor, so the preview goes from (90, 70) to (93, 66). The
    // anchor itself need not lie on the view.
    EXPECT_FALSE(jig->onMouseMove({103, 96, 0}, 0));
    expectPoint(KoGePoint3d::kOrigin + jig->currentPreview()->placement.translation(), 93, 66);
    EXPECT_EQ(owner.flushes, flushes + 2);
    EXPECT_FALSE(jig->onMouseMove({103, 96, 0}, 0));
    EXPECT_EQ(owner.flushes, flushes + 2);
    // Must come before the jig is destroyed, since the jig owns the preview and deleting it while
    // shown would be counted as an error.
    kogiGetTransientManager()->eraseTransient(jig->currentPreview(), kNoViewports);
    jig->setPhase(Jig::kNoDrag);

    // Until now only the preview had moved. The stored point was still (90, 70), so applying the
    // displacement once ends at (93, 66) and not twice as far.
    jig->moveViewBy({3, -4, 0});
    expectPoint(target.point, 93, 66);
    expectPoint(info.center(), 93, 66);
    jig.reset();
    expectNothingLeft();
}

TEST_F(PlaceJigSectionTest, MovingASectionViewTurnsItsSymbol) {
    sectionInfo(true, false);
    info.setAlignToBase(true);
    KoDbSectionSymbol* symbol = sectionSymbol({{30, 50, 0}, {70, 50, 0}});
    show(symbol);
    kotest::answer(L"62,30");
    auto jig = jigWithParent(Jig::kSection);
    jig->setViewSymbol(symbol);
    ASSERT_TRUE(jig->initSectionLine(symbol));
    ASSERT_EQ(jig->placeSection(), 0);
    EXPECT_FALSE(symbol->isViewDirectionLeft());

    // Dragged across the cut, still on the slide line: it now looks the
    // other way.
    jig->moveViewBy({7, 60, 0});
    expectPoint(jig->placedViews()[0]->point, 50, 90);
    EXPECT_TRUE(jig->directionLeft());
    EXPECT_TRUE(info.isSectionViewDirectionLeft());
    EXPECT_TRUE(symbol->isViewDirectionLeft());

    // The move loop slides it along the same line, back below the cut.
    kotest::answer(L"70,20");
    // The pointer at (70, 20) lands on (50, 20), and crossing the cut again turns the symbol back
    // to the right.
    ASSERT_EQ(jig->runMove(), 0);
    expectPoint(jig->placedViews()[0]->point, 50, 20);
    EXPECT_FALSE(symbol->isViewDirectionLeft());
    EXPECT_TRUE(info.alignToBase());
    jig.reset();
    hide(symbol);
    expectNothingLeft();
}

} // namespace

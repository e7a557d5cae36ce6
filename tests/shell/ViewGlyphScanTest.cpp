// The scan of a layout's views: glyphs for unresolved, out-of-date and empty
// views, kept by type until a command ends, and the recovery prompt of
// cloud-model mode.

#include "GlyphFixture.h"

#include "kocore/KoRecovery.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/testing.h"
#include "kopal/testing.h"
#include "maintenance/KoCvCommandTracker.h"
#include "platform/velmirobj/NullServiceHost.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "win/Utf16.h"

namespace {

class ViewGlyphScanTest : public GlyphTest {
protected:
    void TearDown() override {
        // The hosts set by the tests are local to the test body and are gone by now, so the
        // pointer is cleared before the base tear-down runs.
        kotest::setMerrowServiceHost(nullptr);
        GlyphTest::TearDown();
    }
};

// Lets the prompt through unless suppress is set, so one class covers both service host cases of
// the recovery test.
class SuppressingHost : public NullServiceHost {
public:
    bool suppressesRecoveryPrompt() override { return suppress; }
    bool suppress = false;
};

TEST_F(ViewGlyphScanTest, FourViewsGetTheirTypesAndASecondScanAddsNothing) {
    const KoDbObjectId unresolved = view(State::unresolved);
    const KoDbObjectId dirty = view(State::dirty, {400, 120, 0});
    const KoDbObjectId empty = view(State::empty, {150, 300, 0});
    const KoDbObjectId upToDate = view(State::upToDate, {400, 300, 0});
    kotest::setVariableUnreadable(L"CVPORT", false);
    const KoRbValue viewport = KoRbValue::ofShort(1);
    // Makes viewport 1 the current one; the glyphs are expected to be shown in exactly that
    // viewport.
    ASSERT_EQ(koedSetVar(L"CVPORT", &viewport), Vorn::eNormal);

    bool anyOutOfDate = false, glyphAdded = false;
    EXPECT_EQ(scan(anyOutOfDate, glyphAdded), Vorn::eOk);
    EXPECT_TRUE(anyOutOfDate);
    EXPECT_TRUE(glyphAdded);
    EXPECT_EQ(glyphType(unresolved), KoCvViewGlyph::kUnresolved);
    EXPECT_EQ(glyphType(dirty), KoCvViewGlyph::kOutOfDate);
    EXPECT_EQ(glyphType(empty), KoCvViewGlyph::kEmpty);
    // No entry at all, unlike a glyph of type kNone, which is kept in the map and draws nothing.
    EXPECT_EQ(glyphType(upToDate), std::nullopt);
    expectShownAreTheGlyphs();
    for (const auto& shown : kotest::shownTransients()) {
        EXPECT_EQ(shown.mode, 0);
        EXPECT_EQ(shown.subMode, 128);
        EXPECT_EQ(shown.viewports, std::vector<int>{1});
    }
    // Shown, each draws its own mark.
    kotest::RecordingWorldDraw draw;
    kotest::drawTransients(draw);
    // Packs a shape into one number, points times ten plus one for a polygon: the 5-point frame
    // gives 50, a 3-point bracket 30 and the 4-point square 41.
    std::vector<std::size_t> shapes;
    for (const kotest::DrawRecord& record : draw.records()) {
        if (record.kind == kotest::DrawRecord::polyline ||
            record.kind == kotest::DrawRecord::polygon)
            shapes.push_back(record.points.size() * 10 +
                             (record.kind == kotest::DrawRecord::polygon));
    }
    // In the order added: a 5-point frame, four 3-point brackets, a 4-point square.
    EXPECT_EQ(shapes, (std::vector<std::size_t>{50, 30, 30, 30, 30, 41}));

    // An unchanged call count shows that the second scan neither adds, updates nor erases a
    // transient. anyOutOfDate is still true because it reports the views found, while glyphAdded
    // reports new glyphs.
    const std::size_t calls = kotest::transientCalls().size();
    EXPECT_EQ(scan(anyOutOfDate, glyphAdded), Vorn::eOk);
    EXPECT_TRUE(anyOutOfDate);
    EXPECT_FALSE(glyphAdded);
    EXPECT_EQ(kotest::transientCalls().size(), calls);
    EXPECT_EQ(state()->viewGlyphs().size(), 3u);
}

TEST_F(ViewGlyphScanTest, WithAServiceHostOutOfDateViewsGetNoGlyphButAreReported) {
    NullServiceHost serviceHost;
    kotest::setMerrowServiceHost(&serviceHost);
    const KoDbObjectId dirty = view(State::dirty);
    // glyphAdded starts as true, so the false expected below has to be written by the scan.
    bool anyOutOfDate = false, glyphAdded = true;
    EXPECT_EQ(scan(anyOutOfDate, glyphAdded), Vorn::eOk);
    EXPECT_TRUE(anyOutOfDate);
    EXPECT_FALSE(glyphAdded);
    EXPECT_EQ(glyphType(dirty), std::nullopt);
    EXPECT_TRUE(kotest::shownTransients().empty());
}

TEST_F(ViewGlyphScanTest, AGlyphKeepsItsTypeUntilACommandEnds) {
    const KoDbObjectId id = view(State::dirty);
    const KoDbObjectId gone = view(State::empty, {400, 300, 0});
    bool anyOutOfDate = false, glyphAdded = false;
    scan(anyOutOfDate, glyphAdded);
    // The view's state changes but the scan leaves an existing glyph as it is, so its type is
    // still kOutOfDate until the command below ends.
    setState(id, State::unresolved);
    scan(anyOutOfDate, glyphAdded);
    EXPECT_EQ(glyphType(id), KoCvViewGlyph::kOutOfDate);

    KoCvCommandTracker::instance().pushCommand(L"ERASE");
    {
        // The inner block releases the view before popCommand, so the erased object is no longer
        // held open for writing when the glyphs are brought up to date.
        KoDbObjectPointer<KoDbViewRep> viewRep(gone, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->erase(), Vorn::eOk);
    }
    // The end of the command re-evaluates the glyphs: the dirty view that became unresolved
    // changes its type, and the erased view loses its glyph.
    KoCvCommandTracker::instance().popCommand(L"ERASE");
    EXPECT_EQ(glyphType(id), KoCvViewGlyph::kUnresolved);
    EXPECT_EQ(glyphType(gone), std::nullopt);
    expectShownAreTheGlyphs();
    const kotest::TransientCall& last = kotest::transientCalls().back();
    // A changed type goes to the host as an update of the transient already shown, and the host
    // has to accept it.
    EXPECT_EQ(last.kind, kotest::TransientCall::update);
    EXPECT_TRUE(last.accepted);

    // Up to date again: the glyph stays, drawing nothing.
    setState(id, State::upToDate);
    KoCvCommandTracker::instance().pushCommand(L"MOVE");
    KoCvCommandTracker::instance().popCommand(L"MOVE");
    // The entry stays in the map with type kNone, so glyphType gives a value here and not nullopt.
    EXPECT_EQ(glyphType(id), KoCvViewGlyph::kNone);
    kotest::RecordingWorldDraw draw;
    kotest::drawTransients(draw);
    for (const kotest::DrawRecord& record : draw.records())
        EXPECT_NE(record.kind, kotest::DrawRecord::polyline);
}

TEST_F(ViewGlyphScanTest, UndoLikeCommandsAndLayoutSwitchesEraseEveryGlyph) {
    struct Case {
        const wchar_t* command; // null: a layout switch
        bool erases;
    };
    // UNDOX and MUNDO each contain UNDO with one letter more, so a prefix or substring match would
    // wrongly erase for them.
    const Case cases[] = {
        {L"Undo", true},         {L"u", true},      {L"MREDO", true},  {L"mspace", true},
        {L"ExportLayout", true}, {L"UNDOX", false}, {L"MUNDO", false}, {nullptr, true}};
    const KoDbObjectId id = view(State::empty);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command ? win::toUtf8(c.command) : "layout switch");
        bool anyOutOfDate = false, glyphAdded = false;
        // Scans at the start of each round, so a glyph erased by the previous case is there again;
        // after UNDOX and MUNDO the old one is still present.
        scan(anyOutOfDate, glyphAdded);
        ASSERT_EQ(glyphType(id), KoCvViewGlyph::kEmpty);
        if (c.command) {
            KoCvCommandTracker::instance().pushCommand(c.command);
            // Looked at between push and pop: the glyphs go when the command starts, before it can
            // change the drawing, and not at its end.
            EXPECT_EQ(glyphType(id).has_value(), !c.erases);
            KoCvCommandTracker::instance().popCommand(c.command);
        } else {
            // The host tells the editor reactors before it switches.
            ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model", database()), Vorn::eOk);
            EXPECT_EQ(glyphType(id), std::nullopt);
            // Goes back to the layout that holds the view; the switch alone brings no glyph back.
            ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Layout1", database()), Vorn::eOk);
        }
        expectShownAreTheGlyphs();
    }
}

TEST_F(ViewGlyphScanTest, AddingAGlyphAnswersItsFailures) {
    const KoDbObjectId id = view(State::empty);
    const KoDbObjectId erased = view(State::empty, {400, 120, 0});
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(erased, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->erase(), Vorn::eOk);
    }
    // Stays false through the three failures that follow and is checked once after them.
    bool added = false;
    EXPECT_EQ(state()->addViewGlyph(KoDbObjectId::kNull, added, KoCvViewGlyph::kEmpty),
              Vorn::eRefused);
    EXPECT_EQ(state()->addViewGlyph(erased, added, KoCvViewGlyph::kEmpty), Vorn::eRefused);
    // An existing view that cannot be opened answers eOpenFailed, whereas a null or erased id
    // answers eRefused.
    kotest::setOpenRefused(id, true);
    EXPECT_EQ(state()->addViewGlyph(id, added, KoCvViewGlyph::kEmpty), Vorn::eOpenFailed);
    kotest::setOpenRefused(id, false);
    EXPECT_FALSE(added);

    // Without a transient manager nothing is kept or shown, and nothing counts as added.
    kotest::setTransientManagerMissing(true);
    // The answer is eOk although nothing was added, so a caller has to read the flag and not the
    // status to know whether a glyph exists.
    EXPECT_EQ(state()->addViewGlyph(id, added, KoCvViewGlyph::kEmpty), Vorn::eOk);
    EXPECT_FALSE(added);
    EXPECT_TRUE(state()->viewGlyphs().empty());
    kotest::setTransientManagerMissing(false);

    EXPECT_EQ(state()->addViewGlyph(id, added, KoCvViewGlyph::kEmpty), Vorn::eOk);
    EXPECT_TRUE(added);
    added = false;
    // A view holds one glyph: a second add is refused and does not change the type. Types change
    // at the end of a command instead.
    EXPECT_EQ(state()->addViewGlyph(id, added, KoCvViewGlyph::kUnresolved), Vorn::eRefused);
    EXPECT_FALSE(added);
    EXPECT_EQ(glyphType(id), KoCvViewGlyph::kEmpty);
}

TEST_F(ViewGlyphScanTest, ALayoutThatCannotBeScannedAnswersWhy) {
    // Both start as true, so a failing scan that cleared them would be noticed.
    bool anyOutOfDate = true, glyphAdded = true;
    EXPECT_EQ(state()->scanViewsStateOnLayout(KoDbObjectId::kNull, anyOutOfDate, glyphAdded),
              Vorn::eRefused);
    kotest::setOpenRefused(layout(), true);
    EXPECT_EQ(scan(anyOutOfDate, glyphAdded), Vorn::eOpenFailed);
    kotest::setOpenRefused(layout(), false);
    // The flags are left alone by a scan that did not run.
    EXPECT_TRUE(anyOutOfDate && glyphAdded);
    // This layout opens, unlike the refused one above, but has nothing set on it, and the scan
    // answers eInvalidId instead of eOpenFailed.
    KoDbLayout* bare = new KoDbLayout;
    KoDbObjectId bareId;
    ASSERT_EQ(database()->addKoDbObject(bareId, bare), Vorn::eOk);
    // Closed first, since the scan has to open the layout by its id.
    bare->close();
    EXPECT_EQ(state()->scanViewsStateOnLayout(bareId, anyOutOfDate, glyphAdded), Vorn::eInvalidId);
}

TEST_F(ViewGlyphScanTest, TheCurrentLayoutScanNeedsALayoutThenADocument) {
    view(State::empty);
    EXPECT_EQ(KoCvDocInfo::scanViewsOnCurrentLayout(), Vorn::eOk);
    EXPECT_EQ(state()->viewGlyphs().size(), 1u);
    // A working database without a current document.
    KoDbDatabase working;
    // Leaves a working database but no document, which answers eLayoutScanFailed. Taking the
    // working database away as well answers eNoContext.
    koDocManagerPtr()->clear();
    kodbHostApplicationServices()->setWorkingDatabase(&working);
    EXPECT_EQ(KoCvDocInfo::scanViewsOnCurrentLayout(), Vorn::eLayoutScanFailed);
    // Also needed because working is a local object: the host must not keep its address after the
    // test.
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(KoCvDocInfo::scanViewsOnCurrentLayout(), Vorn::eNoContext);
}

TEST_F(ViewGlyphScanTest, TheRecoveryPromptIsShownOncePerWorkingDatabaseInCloudMode) {
    struct Case {
        const char* name;
        bool cloud;
        bool serviceHost;
        bool suppress;
        int prompts;
    };
    // The prompt needs cloud-model mode and no objection from a service host; a missing host
    // counts as no objection.
    const Case cases[] = {{"desktop", false, false, false, 0},
                          {"cloud", true, false, false, 1},
                          {"cloud, host lets it", true, true, false, 1},
                          {"cloud, host suppresses", true, true, true, 0}};
    view(State::unresolved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetRecoveryPrompts();
        // Holds the database the prompt was given for. Cleared in each round, or a prompt from an
        // earlier case would silence this one.
        KoCv::recoveryPromptDatabase = nullptr;
        kotest::setMerrowDoc(c.cloud);
        SuppressingHost host;
        host.suppress = c.suppress;
        kotest::setMerrowServiceHost(c.serviceHost ? &host : nullptr);
        bool anyOutOfDate = false, glyphAdded = false;
        scan(anyOutOfDate, glyphAdded);
        // The second scan finds the same working database, so the count stays at 1 in the cases
        // that prompt.
        scan(anyOutOfDate, glyphAdded);
        EXPECT_EQ(kotest::recoveryPromptCount(), c.prompts);
        // host goes out of scope at the end of this round, so the pointer to it is dropped first.
        kotest::setMerrowServiceHost(nullptr);
    }
    // Another working database gets the prompt again, once.
    kotest::setMerrowDoc(true);
    kotest::resetRecoveryPrompts();
    KoApDocument* other = open(L"other.dwg"); // now the working database
    bool anyOutOfDate = false, glyphAdded = false;
    // Two scans again, so the expected count of 1 covers both halves of the rule: the new database
    // is prompted for, and not twice.
    for (int i = 0; i < 2; ++i)
        KoCvDocInfo::getDocInfo(other)->scanViewsStateOnLayout(layout(), anyOutOfDate, glyphAdded);
    EXPECT_EQ(kotest::recoveryPromptCount(), 1);
    kotest::setMerrowDoc(false);
}

} // namespace

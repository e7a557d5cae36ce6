// The idle handler of desktop mode: it rescans the active layout only while
// paper space is current, no sketch is open and no command runs, and tells the
// host callback interface what it found.

#include "GlyphFixture.h"

#include "kocore/testing.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/testing.h"
#include "maintenance/KoCvCommandTracker.h"

namespace {

class IdleRescanTest : public GlyphTest {};

TEST_F(IdleRescanTest, ScansOnlyWhenItsConditionsHold) {
    // Each value other than none spoils one condition, so a case shows the effect of that
    // condition alone.
    enum class Break {
        none,
        noDocument,
        modelSpaceViewport,
        viewportUnreadable,
        sketchMode,
        noActiveLayout,
        commandRuns,
        layoutUnreadable,
        noHost,
    };
    struct Case {
        const char* name;
        Break broken;
        // Whether the scan ran is read from the glyph it leaves on the dirty view; what the host
        // was told is kept apart, because the two can differ. With no host the scan still runs and
        // tells nobody, and with an unreadable layout the host hears (false, false) though no
        // glyph appears.
        bool scanned;
        std::vector<std::pair<bool, bool>> told;
    };
    const Case cases[] = {
        {"every condition holds", Break::none, true, {{true, true}}},
        {"no current document", Break::noDocument, false, {}},
        {"a model-space viewport is current", Break::modelSpaceViewport, false, {}},
        {"\"CVPORT\" cannot be read", Break::viewportUnreadable, false, {}},
        {"a view sketch is open", Break::sketchMode, false, {}},
        {"no active layout", Break::noActiveLayout, false, {}},
        {"a command runs", Break::commandRuns, false, {}},
        {"the layout cannot be read: told nothing found",
         Break::layoutUnreadable,
         false,
         {{false, false}}},
        {"no host registered", Break::noHost, true, {}},
    };
    const KoDbObjectId dirty = view(State::dirty);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case starts with an empty list, so the calls recorded belong to this
        // case.
        ScanRecordingHost host;
        KoCorvaneUtil::setKoVelmirHost(c.broken == Break::noHost ? nullptr : &host);
        // The ASSERT inside returns from the lambda only; a refused write marks the test as
        // failed, but the case goes on.
        const auto set = [](const wchar_t* name, std::int16_t value) {
            const KoRbValue record = KoRbValue::ofShort(value);
            ASSERT_EQ(koedSetVar(name, &record), Vorn::eNormal);
        };
        switch (c.broken) {
        case Break::noDocument:
            kotest::setDocManagerMissing(true);
            break;
        case Break::modelSpaceViewport:
            set(L"CVPORT", 2);
            break;
        case Break::viewportUnreadable:
            kotest::setVariableUnreadable(L"CVPORT", true);
            break;
        case Break::sketchMode:
            set(L"VIEWSKETCHMODE", 1);
            break;
        case Break::noActiveLayout:
            kodbHostApplicationServices()->setWorkingDatabase(nullptr);
            break;
        case Break::commandRuns:
            KoCvCommandTracker::instance().pushCommand(L"LINE");
            break;
        case Break::layoutUnreadable:
            kotest::setOpenRefused(layout(), true);
            break;
        default:
            break;
        }

        onIdleUpdateViewGlyphs();

        // Every switch is put back before the checks, whichever one was set, so that the next case
        // starts with all conditions holding. The command is the exception: it is popped only if
        // this case pushed it, to keep push and pop paired.
        kotest::setDocManagerMissing(false);
        set(L"CVPORT", 1);
        kotest::setVariableUnreadable(L"CVPORT", false);
        set(L"VIEWSKETCHMODE", 0);
        kodbHostApplicationServices()->setWorkingDatabase(database());
        if (c.broken == Break::commandRuns)
            KoCvCommandTracker::instance().popCommand(L"LINE");
        kotest::setOpenRefused(layout(), false);
        EXPECT_EQ(glyphType(dirty).has_value(), c.scanned);
        EXPECT_EQ(host.scans, c.told);
        // The glyph has to go, or the next case would find it and take it for the result of its
        // own scan.
        state()->eraseAllViewGlyphs();
        // The host is a local of the loop body, so it is unregistered before it goes out of scope.
        KoCorvaneUtil::setKoVelmirHost(nullptr);
    }
}

TEST_F(IdleRescanTest, OutsideDesktopModeTheOpenedDocumentIsScannedAtOnce) {
    view(State::empty);
    // The order matters: true comes first and must leave no glyph, then false must produce one.
    // The other way round, the glyph of the immediate scan would still be there when zero is
    // expected.
    for (const bool updateOnIdle : {true, false}) {
        SCOPED_TRACE(updateOnIdle);
        KoCvDocInfo::mIsUpdateOnIdle = updateOnIdle;
        KoCvDocManagerReactor::instance().documentCreated(mDocument);
        EXPECT_EQ(state()->viewGlyphs().size(), updateOnIdle ? 0u : 1u);
    }
    // The flag is static and outlives the test, so it is set back to the value the other tests
    // start from.
    KoCvDocInfo::mIsUpdateOnIdle = true;
}

} // namespace

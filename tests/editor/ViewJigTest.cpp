// The jig base and its companions: the variable guards, the point filter
// and the key handler put back what they changed.

#include "ViewEditorFixture.h"
#include "editor/KoCvSysVarState.h"
#include "editor/KoCvViewJig.h"
#include "editor/KoCvViewJigKeyHandler.h"
#include "editor/KoCvViewPlacePointFilter.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEdJigTesting.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoGiTransientManager.h"
#include "kocore/KoGiTransientTesting.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kodb/testing.h"
#include "velmirobj/KoDbViewLabel.h"

#include <stdexcept>

namespace {

std::int16_t shortVar(const wchar_t* name) {
    KoRbValue value;
    EXPECT_EQ(koedGetVar(name, &value), Vorn::eNormal);
    return value.shortValue;
}

// A failed ASSERT leaves this helper alone, so the calling test goes on with the old value.
void setShort(const wchar_t* name, std::int16_t value) {
    const KoRbValue record = KoRbValue::ofShort(value);
    ASSERT_EQ(koedSetVar(name, &record), Vorn::eNormal);
}

// A jig that follows the pointer and answers what a test scripts.
class TestJig : public KoCvViewJig {
public:
    using KoCvViewJig::KoCvViewJig;

    // Records the point before deciding, so the sample that cancels is counted too. The size is at
    // least 1 at the comparison, which is why a stopAt of 0 never matches.
    DragStatus sampler() override {
        KoGePoint3d point;
        const DragStatus status = acquirePoint(point);
        sampled.push_back(point);
        return stopAt == static_cast<int>(sampled.size()) ? kCancel : status;
    }
    bool update() override {
        ++updates;
        return true;
    }
    KoDbEntity* entity() const override { return nullptr; }
    // Keeps the point as it came in, before any correction. With snapX set, x and z become 0 and y
    // stays, so (7, 8, 0) turns into (0, 8, 0).
    int processInputPoint(const KoEdInputPoint& input,
                          KoEdInputPointFilterResult& result) override {
        filtered.push_back(input.computedPoint());
        if (snapX)
            result.setNewPoint({0.0, input.computedPoint().y, 0.0});
        return 0;
    }
    bool onKey(unsigned key) override {
        keys.push_back(key);
        return true;
    }

    std::vector<KoGePoint3d> sampled, filtered;
    std::vector<unsigned> keys;
    int updates = 0;
    int stopAt = 0; // the sample at which the sampler cancels; 0: none
    bool snapX = false;
};

// Stands for a filter that was there before the jig's own; its count shows whether it was called.
class OtherFilter : public KoEdInputPointFilter {
public:
    int processInputPoint(const KoEdInputPoint&, KoEdInputPointFilterResult&) override {
        ++calls;
        return 0;
    }
    int calls = 0;
};

class ViewJigTest : public ViewEditorTest {};

// Each row follows one guard through its life. Changing 1 to 0 costs one write, and restoring it
// makes two. A value already in place costs none, then or later. Without a readable old value
// there is nothing to restore, so set writes nothing and answers false.
TEST_F(ViewJigTest, SysVarIntWritesAndRestoresOnlyAChange) {
    struct Case {
        const char* name;
        std::int16_t start;
        int wanted;
        bool unreadable;
        bool answer;
        int writesWhileSet; // of the variable, while the guard lives
        std::int16_t whileSet;
        int writesAfter;
    };
    const Case cases[] = {
        {"already at the value", 0, 0, false, true, 0, 0, 0},
        {"changed", 1, 0, false, true, 1, 0, 2},
        {"unreadable", 1, 0, true, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetKodb();
        setShort(L"ORTHOMODE", c.start);
        // Taken after the start value is set, so that this write is not counted against the guard.
        const int before = kotest::variableWrites(L"ORTHOMODE");
        kotest::setVariableUnreadable(L"ORTHOMODE", c.unreadable);
        {
            KoCvSysVarInt guard;
            EXPECT_EQ(guard.set(L"ORTHOMODE", c.wanted), c.answer);
            // Made readable again while the guard still lives: shortVar needs it, and the guard's
            // end then shows that a failed set left nothing to restore.
            kotest::setVariableUnreadable(L"ORTHOMODE", false);
            EXPECT_EQ(kotest::variableWrites(L"ORTHOMODE") - before, c.writesWhileSet);
            EXPECT_EQ(shortVar(L"ORTHOMODE"), c.whileSet);
        }
        EXPECT_EQ(kotest::variableWrites(L"ORTHOMODE") - before, c.writesAfter);
        EXPECT_EQ(shortVar(L"ORTHOMODE"), c.start);
    }
}

// The guard restores in its destructor, which also runs while an exception unwinds the block.
// After keep() the destructor leaves the variable alone, so the second guard's 0 outlives it.
TEST_F(ViewJigTest, SysVarIntRestoresAfterAnExceptionAndKeepsOnRequest) {
    setShort(L"OSMODE", 4133);
    try {
        const KoCvSysVarInt guard(L"OSMODE", 0);
        EXPECT_EQ(shortVar(L"OSMODE"), 0);
        throw std::runtime_error("drag failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(shortVar(L"OSMODE"), 4133);
    {
        KoCvSysVarInt guard(L"OSMODE", 0);
        guard.keep();
    }
    EXPECT_EQ(shortVar(L"OSMODE"), 0);
}

TEST_F(ViewJigTest, SysVarIntThroughTheVariablesDictionaryForAnOwner) {
    setShort(L"SUBOBJSELECTIONMODE", 0);
    {
        KoCvSysVarInt guard;
        guard.set(L"SUBOBJSELECTIONMODE", 5);
        EXPECT_EQ(shortVar(L"SUBOBJSELECTIONMODE"), 5);
    }
    EXPECT_EQ(shortVar(L"SUBOBJSELECTIONMODE"), 0);
    // A write the host refuses leaves the variable and answers false.
    kotest::setVariableWriteRefused(L"SUBOBJSELECTIONMODE", true);
    // This guard lives to the end of the test, so the check below sees the variable as the refused
    // write left it, not after a restore.
    KoCvSysVarInt refused;
    EXPECT_FALSE(refused.set(L"SUBOBJSELECTIONMODE", 5));
    EXPECT_EQ(shortVar(L"SUBOBJSELECTIONMODE"), 0);
}

// The jig reads CVPORT when it is constructed, so the variable must be set before that.
TEST_F(ViewJigTest, DrawsInTheViewportCurrentWhenMade) {
    setShort(L"CVPORT", 3);
    const TestJig jig(editor.get());
    EXPECT_EQ(values(jig.viewportNumbers()), std::vector<int>{3});
    EXPECT_EQ(jig.document(), mDocument);
    EXPECT_TRUE(jig.isFirstSample());
}

// drag() answers 0 for a point, -1 for Enter, -4 for a cancel and a positive number for a keyword.
// Samples count the points the sampler saw and updates the times the drawing was renewed, which
// differ when the pointer has not moved.
TEST_F(ViewJigTest, DragEndsAsTheInputSays) {
    struct Case {
        const char* name;
        std::function<void()> script;
        int status;
        int samples;
        int updates;
    };
    const Case cases[] = {
        // The second sample repeats the first: no update for it.
        {"samples then a click", [] { kotest::answer(L"1,2;1,2;5,6,0"); }, 0, 3, 2},
        {"Enter", [] { kotest::answerEnter(); }, -1, 0, 0},
        {"cancel", [] { kotest::answerCancel(); }, -4, 0, 0},
        {"keyword by its number", [] { kotest::answer(L"Type"); }, 2, 0, 0},
        {"unknown text asks again", [] { kotest::answer(L"nonsense"), kotest::answer(L"1,1"); }, 0,
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops answers left over from the case before, which would otherwise feed this drag.
        kotest::resetPrompts();
        TestJig jig(editor.get());
        // The same two words stand on both sides of the underscore. "Type" is the second of them,
        // hence the status 2 in its row.
        jig.setKeywordList(L"eXit Type _ eXit Type");
        c.script();
        EXPECT_EQ(jig.drag(), c.status);
        EXPECT_EQ(static_cast<int>(jig.sampled.size()), c.samples);
        EXPECT_EQ(jig.updates, c.updates);
    }
}

// Three points are waiting, but the sampler turns the second into a cancel. The drag must end with
// that status and never ask for the third.
TEST_F(ViewJigTest, ASamplerThatCancelsEndsTheDrag) {
    TestJig jig(editor.get());
    jig.stopAt = 2;
    kotest::answer(L"1,0;2,0;3,0");
    EXPECT_EQ(jig.drag(), KoEdJig::kCancel);
    EXPECT_EQ(jig.sampled.size(), 2u);
}

// Follows one point along its way: the filter gets it raw and passes it to the jig's
// processInputPoint, and the corrected point is what the sampler then acquires. The filter that
// was there before is set aside, not called, and put back at the end of the block.
TEST_F(ViewJigTest, PointFilterChainsAndCorrectsThePoint) {
    OtherFilter other;
    KoEdInputPointManager* manager = mDocument->inputPointManager();
    ASSERT_EQ(manager->registerPointFilter(&other), Vorn::eOk);
    TestJig jig(editor.get());
    jig.snapX = true;
    {
        const KoCvViewPlacePointFilter filter(&jig);
        EXPECT_TRUE(filter.isInstalled());
        EXPECT_EQ(manager->currentPointFilter(), &filter);
        kotest::answer(L"4,5;7,8");
        EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
    }
    EXPECT_EQ(manager->currentPointFilter(), &other) << "the displaced filter is back";
    EXPECT_EQ(other.calls, 0);
    // Both lists have two entries, one for each point of the drag, so index 1 in each refers to
    // the same input, 7,8.
    ASSERT_EQ(jig.filtered.size(), 2u);
    EXPECT_EQ(jig.filtered[1], KoGePoint3d(7, 8, 0));
    ASSERT_EQ(jig.sampled.size(), 2u);
    EXPECT_EQ(jig.sampled[1], KoGePoint3d(0, 8, 0)) << "the sampler sees the filter's point";

    // Without a filter before it, none is left behind; a jig without a
    // document installs nothing.
    manager->revokePointFilter(&other);
    { const KoCvViewPlacePointFilter filter(&jig); }
    EXPECT_EQ(manager->currentPointFilter(), nullptr);
    // A null jig is accepted as well: the constructor registers nothing and isInstalled() answers
    // false.
    const KoCvViewPlacePointFilter none(nullptr);
    EXPECT_FALSE(none.isInstalled());
}

// One handler can hold the key at a time. A handler that came too late must remember that it is
// not registered, or its destructor would remove the key from the first one.
TEST_F(ViewJigTest, KeyHandlerRegistersForItsKeyAndLeavesAnotherOne) {
    TestJig jig(editor.get()), other(editor.get());
    {
        const KoCvViewJigKeyHandler handler(&jig);
        EXPECT_TRUE(handler.isRegistered());
        EXPECT_TRUE(kotest::pressDraggerKey(16));
        EXPECT_EQ(jig.keys, std::vector<unsigned>{16});
        {
            // The key is taken: the second handler is not registered, and
            // going it must not take the first one's key away.
            const KoCvViewJigKeyHandler second(&other);
            EXPECT_FALSE(second.isRegistered());
        }
        // Pressed again after the second handler is gone: the key still reaches the first jig,
        // whose count rises to 2.
        EXPECT_TRUE(kotest::pressDraggerKey(16));
        EXPECT_EQ(jig.keys.size(), 2u);
        EXPECT_TRUE(other.keys.empty());
    }
    // Both handlers are gone here, so nothing may be left that would call into a jig later
    // destroyed.
    EXPECT_EQ(kotest::draggerKeyHandlerCount(), 0);
    EXPECT_FALSE(kotest::pressDraggerKey(16));
}

// The point less the origin is (0, 5, 0). Along the x axis (0, 1, 0) that is 5 and along the y
// axis (-1, 0, 0) it is 0, so LASTPOINT becomes (5, 0).
TEST_F(ViewJigTest, LastPointIsInUserCoordinates) {
    TestJig jig(editor.get());
    // A user system moved to (10, 0, 0) and turned a quarter about z.
    const KoRbValue origin = KoRbValue::ofPoint(10, 0, 0), x = KoRbValue::ofPoint(0, 1, 0),
                    y = KoRbValue::ofPoint(-1, 0, 0);
    koedSetVar(L"UCSORG", &origin);
    koedSetVar(L"UCSXDIR", &x);
    koedSetVar(L"UCSYDIR", &y);
    jig.setLastPoint({10, 5, 0});
    KoRbValue last;
    ASSERT_EQ(koedGetVar(L"LASTPOINT", &last), Vorn::eNormal);
    EXPECT_NEAR(last.point[0], 5.0, 1e-12);
    EXPECT_NEAR(last.point[1], 0.0, 1e-12);

    // No user system (parallel axes): LASTPOINT stays.
    koedSetVar(L"UCSYDIR", &x);
    jig.setLastPoint({1, 1, 1});
    ASSERT_EQ(koedGetVar(L"LASTPOINT", &last), Vorn::eNormal);
    EXPECT_NEAR(last.point[0], 5.0, 1e-12);
}

TEST_F(ViewJigTest, UpdatesItsTransientInItsViewport) {
    // Set before the jig is made, because the jig keeps the viewport that was current at its
    // construction.
    setShort(L"CVPORT", 2);
    TestJig jig(editor.get());
    KoDbViewLabel label;
    KoArray<int> viewports;
    viewports.append(2);
    ASSERT_TRUE(
        kogiGetTransientManager()->addTransient(&label, kKoGiDirectShortTerm, 128, viewports));
    jig.updateTransient(&label);
    // Neither a null entity nor a missing manager may crash or log a call. The log therefore holds
    // two entries, the add and the one update.
    jig.updateTransient(nullptr);
    kotest::setTransientManagerMissing(true);
    jig.updateTransient(&label);
    // The manager has to be back before the label is erased below.
    kotest::setTransientManagerMissing(false);
    const auto& calls = kotest::transientCalls();
    ASSERT_EQ(calls.size(), 2u) << "one update, for the shown entity";
    EXPECT_EQ(calls[1].kind, kotest::TransientCall::update);
    EXPECT_EQ(calls[1].viewports, std::vector<int>{2});
    // The label is a local object, so it is taken out of the manager before it goes out of scope.
    // The log was measured before this call, which is why the erase is not in the count of two.
    EXPECT_TRUE(kogiGetTransientManager()->eraseTransient(&label, viewports));
    EXPECT_EQ(kotest::transientMisuses(), 0);
}

} // namespace

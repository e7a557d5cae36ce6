/*
 * Drives the layout manager through creating, switching, renaming, deleting and undoing layouts,
 * and checks the database, the system variable and the reactor events against each other. The
 * fixture makes its own database the working one, which is where the manager acts when a call
 * names no database. A reactor registered in the same step records what the manager announces, so
 * tests can check both the order of events and their absence. Refusals are told apart by status: a
 * forbidden operation, an unknown name and a lacking database each answer differently.
 */
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "support/PlatformFixture.h"

#include <string>
#include <vector>

namespace {

// Keeps every notification in the order it arrives. The name is copied into a string, so the log
// doesn't rely on the caller's buffer after the callback returns.
class LayoutLog : public KoDbLayoutManagerReactor {
public:
    void layoutCreated(const wchar_t* name, const KoDbObjectId& id) override {
        events.push_back({L"created", name, id});
    }
    void layoutRemoved(const wchar_t* name, const KoDbObjectId& id) override {
        events.push_back({L"removed", name, id});
    }
    void layoutSwitched(const wchar_t* name, const KoDbObjectId& id) override {
        events.push_back({L"switched", name, id});
    }
    // The id depends on the event: created and removed carry the layout's id, while switched
    // carries the id of the layout's block.
    struct Event {
        std::wstring what;
        std::wstring name;
        KoDbObjectId id;
    };
    std::vector<Event> events;
};

class Layouts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        kodbHostApplicationServices()->setWorkingDatabase(&db);
        // The database is built before the reactor is registered, so the layouts of a new drawing
        // are not in the log and each test starts with it empty.
        manager()->addReactor(&log);
    }
    static KoDbLayoutManager* manager() { return kodbLayoutManager(); }
    static short tilemode() {
        return KoRxVariablesDictionary::get()->getVariable(L"TILEMODE")->value().shortValue;
    }

    KoDbDatabase db;
    LayoutLog log;
};

TEST_F(Layouts, CreateSwitchRenameDeleteKeepStateAndFireEvents) {
    KoDbObjectId layoutId, blockId;
    ASSERT_EQ(manager()->createLayout(L"Sheet A", layoutId, blockId), Vorn::eOk);
    // Model and Layout1 are there from the start, which makes Sheet A the third.
    EXPECT_EQ(manager()->countLayouts(), 3);
    {
        // The layout and its block name each other, and both directions are checked. The scope
        // closes the two read opens before the calls below change the layout.
        KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
        EXPECT_EQ(layout->getBlockTableRecordId(), blockId);
        // Tab order counts from 0, so the third layout has 2.
        EXPECT_EQ(layout->getTabOrder(), 2);
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForRead);
        EXPECT_EQ(block->getLayoutId(), layoutId);
    }

    ASSERT_EQ(manager()->setCurrentLayout(L"sheet a"), Vorn::eOk);
    EXPECT_EQ(manager()->getActiveLayoutBTRId(), blockId);
    EXPECT_EQ(db.currentSpaceId(), blockId);
    ASSERT_EQ(manager()->renameLayout(L"Sheet A", L"Sheet B"), Vorn::eOk);
    KoString active;
    ASSERT_EQ(manager()->getActiveLayoutName(active, false), Vorn::eOk);
    // A rename leaves the layout current, and the active name follows it.
    EXPECT_EQ(active, KoString(L"Sheet B"));
    EXPECT_EQ(manager()->findLayoutNamed(L"Sheet A"), KoDbObjectId::kNull);

    // Deleting the current layout makes its neighbour current first.
    ASSERT_EQ(manager()->deleteLayout(L"Sheet B"), Vorn::eOk);
    EXPECT_EQ(manager()->countLayouts(), 2);
    KoDbObjectId layout1 = manager()->findLayoutNamed(L"Layout1");
    EXPECT_EQ(db.currentLayoutId(), layout1);

    // Four calls lead to four events, but not one each: the rename announces nothing, and the
    // deletion announces a switch and then a removal.
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events[0].what, L"created");
    EXPECT_EQ(log.events[0].id, layoutId);
    EXPECT_EQ(log.events[1].what, L"switched");
    EXPECT_EQ(log.events[1].id, blockId) << "the switch names the layout's block";
    EXPECT_EQ(log.events[2].what, L"switched");
    EXPECT_EQ(log.events[2].name, L"Layout1");
    EXPECT_EQ(log.events[3].what, L"removed");
    EXPECT_EQ(log.events[3].name, L"Sheet B");
    EXPECT_EQ(log.events[3].id, layoutId);
}

TEST_F(Layouts, RefusedOperationsChangeNothing) {
    KoDbObjectId layoutId, blockId;
    struct Case {
        const char* what;
        Vorn::ErrorStatus status;
        Vorn::ErrorStatus expected;
    };
    // The operations run here, in the order listed, while the array is being filled; the loop
    // below only compares the statuses. LAYOUT1 counts as taken because names are compared without
    // case, and Layout1 can't be deleted because a drawing keeps at least one paper layout.
    const Case cases[] = {
        {"empty name", manager()->createLayout(L"", layoutId, blockId), Vorn::eRefused},
        {"invalid character", manager()->createLayout(L"a/b", layoutId, blockId), Vorn::eRefused},
        {"taken name", manager()->createLayout(L"LAYOUT1", layoutId, blockId), Vorn::eRefused},
        {"rename model", manager()->renameLayout(L"Model", L"Other"), Vorn::eRefused},
        {"rename unknown", manager()->renameLayout(L"Nope", L"Other"), Vorn::eInvalidId},
        {"delete model", manager()->deleteLayout(L"Model"), Vorn::eRefused},
        {"delete the last paper layout", manager()->deleteLayout(L"Layout1"), Vorn::eRefused},
        {"switch to unknown", manager()->setCurrentLayout(L"Nope"), Vorn::eInvalidId},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, c.expected) << c.what;
    }
    EXPECT_EQ(manager()->countLayouts(), 2);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(Layouts, ModelLayoutSetsTilemodeAndIsNotAnActivePaperLayout) {
    ASSERT_EQ(manager()->setCurrentLayout(kKoDbModelLayoutName), Vorn::eOk);
    EXPECT_EQ(tilemode(), 1);
    EXPECT_EQ(manager()->getActiveLayoutBTRId(), db.modelSpaceId());
    KoString name;
    // With false, only a paper layout counts as active, so Model answers eInvalidId; with true it
    // is accepted.
    EXPECT_EQ(manager()->getActiveLayoutName(name, false), Vorn::eInvalidId);
    EXPECT_EQ(manager()->getActiveLayoutName(name, true), Vorn::eOk);
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout1"), Vorn::eOk);
    EXPECT_EQ(tilemode(), 0);
}

TEST_F(Layouts, WithoutAWorkingDatabaseOperationsAnswerNullDatabase) {
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    KoDbObjectId layoutId, blockId;
    EXPECT_EQ(manager()->createLayout(L"X", layoutId, blockId), Vorn::eNullDatabase);
    EXPECT_EQ(manager()->getActiveLayoutBTRId(), KoDbObjectId::kNull);
    // A database given explicitly works without the working one.
    EXPECT_EQ(manager()->createLayout(L"X", layoutId, blockId, &db), Vorn::eOk);
}

// The fixture's db was the working database before, yet the pointer ends up null and does not go
// back to it. Without this the services would keep a dangling pointer to the destroyed database.
TEST_F(Layouts, DestroyedWorkingDatabaseIsForgotten) {
    {
        KoDbDatabase temporary;
        kodbHostApplicationServices()->setWorkingDatabase(&temporary);
    }
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), nullptr);
}

TEST_F(Layouts, LayoutCreationIsUndoneWithItsBlock) {
    KoDbObjectId layoutId, blockId;
    ASSERT_EQ(manager()->createLayout(L"Undone", layoutId, blockId), Vorn::eOk);
    // Undoing until nothing is left keeps the test independent of how many entries one creation
    // makes.
    while (db.undoHistory().canUndo()) {
        db.undoHistory().undo();
    }
    EXPECT_EQ(manager()->findLayoutNamed(L"Undone"), KoDbObjectId::kNull);
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForRead);
    // The block's id now names nothing, which answers eInvalidId; an erased object would answer
    // eOpenFailed.
    EXPECT_EQ(block.openStatus(), Vorn::eInvalidId);
}

} // namespace

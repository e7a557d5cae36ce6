/*
 * Checks how database objects are opened, changed, erased and brought back, using viewports in the
 * paper space of a new drawing. Changes run through an object opened for write and closed again,
 * and the undo history or an aborted transaction then takes them back. A reactor notes what the
 * database announces and whether that came from a command or from undoing. Closing matters
 * throughout, since an object left open for write blocks the next open. Some refusals are forced
 * through test switches, and the others come from the rules of the objects themselves.
 */
#include "kodb/KoDbBlockTable.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbReactors.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/KoDbViewport.h"
#include "kodb/testing.h"
#include "support/PlatformFixture.h"

#include <string>
#include <vector>

namespace {

// Turns each notification into a short text such as "erased:cmd" or "unerased:undo", so a test can
// compare a whole sequence at once. A test removes its log from the database before the log goes
// out of scope, because the database holds only a pointer to it.
class EventLog : public KoDbDatabaseReactor {
public:
    void objectAppended(const KoDbDatabase*, const KoDbObject* o) override { add("appended", o); }
    void objectUnAppended(const KoDbDatabase*, const KoDbObject* o) override {
        add("unappended", o);
    }
    void objectReAppended(const KoDbDatabase*, const KoDbObject* o) override {
        add("reappended", o);
    }
    void objectModified(const KoDbDatabase*, const KoDbObject* o) override { add("modified", o); }
    void objectErased(const KoDbDatabase*, const KoDbObject* o, bool erased) override {
        add(erased ? "erased" : "unerased", o);
    }
    std::vector<std::string> events;

private:
    // The undoing state is read during the callback, while it still tells what caused the event.
    // Redo counts as undoing too, so a redone change is logged as "modified:undo".
    void add(const char* what, const KoDbObject* object) {
        events.push_back(std::string(what) + ":" + (object->isUndoing() ? "undo" : "cmd"));
    }
};

class DatabaseObjects : public PlatformTest {
protected:
    // A viewport appended to the paper space of "Layout1", closed.
    KoDbObjectId addViewport(double width) {
        // Layout1 is current in a new drawing, so the current space is its block. The block must
        // be open for write to take a new entity, and it is closed when the function returns.
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db.currentSpaceId(), KoDbOpenMode::kForWrite);
        auto* viewport = new KoDbViewport;
        KoDbObjectId id;
        EXPECT_EQ(paper->appendKoDbEntity(id, viewport), Vorn::eOk);
        // After the append the viewport is still open for write, so its width can be set without
        // opening it again.
        viewport->setWidth(width);
        viewport->close();
        return id;
    }
    // Erased objects are opened too, so an erased viewport still gives its width. The answer -1
    // means the open failed, as for an id that names nothing, and can't be mistaken for a real
    // width because setWidth refuses negative values.
    double widthOf(const KoDbObjectId& id) {
        KoDbObjectPointer<KoDbViewport> viewport(id, KoDbOpenMode::kForRead, true);
        return viewport.openStatus() == Vorn::eOk ? viewport->width() : -1.0;
    }

    KoDbDatabase db;
};

TEST_F(DatabaseObjects, NewDrawingHasModelSpaceAndTwoLayoutsAndIsUnmodified) {
    KoDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KoDbOpenMode::kForRead), Vorn::eOk);
    KoDbObjectId modelSpace;
    // Table names are found whatever their case.
    EXPECT_EQ(table->getAt(L"*model_space", modelSpace), Vorn::eOk);
    EXPECT_EQ(modelSpace, db.modelSpaceId());
    table->close();

    KoDbObjectPointer<KoDbLayout> current(db.currentLayoutId(), KoDbOpenMode::kForRead);
    KoString name;
    current->getLayoutName(name);
    EXPECT_EQ(name, KoString(L"Layout1"));
    EXPECT_EQ(current->getBlockTableRecordId(), db.currentSpaceId());
    // The current space is the block of Layout1, not model space.
    EXPECT_NE(db.currentSpaceId(), modelSpace);
    // Building the default contents counts neither as a change nor as something to undo.
    EXPECT_EQ(kodbGetDbmod(&db), 0);
    EXPECT_FALSE(db.undoHistory().canUndo());
}

TEST_F(DatabaseObjects, OpenRulesAnswerTheirStatuses) {
    KoDbObjectId viewport = addViewport(10.0);
    KoDbObjectId erased = addViewport(20.0);
    {
        // The scope closes the viewport, which must not stay open for write when the cases below
        // open it.
        KoDbObjectPointer<KoDbViewport> open(erased, KoDbOpenMode::kForWrite);
        ASSERT_EQ(open->erase(), Vorn::eOk);
    }
    kotest::setOpenRefused(db.modelSpaceId(), true);

    struct Case {
        const char* what;
        KoDbObjectId id;
        KoDbOpenMode mode;
        bool openErased;
        Vorn::ErrorStatus expected;
    };
    // An id that names nothing answers eInvalidId, while an object that exists but may not be
    // opened answers eOpenFailed. Asking for erased objects as well turns the second answer into
    // eOk.
    const Case cases[] = {
        {"null id", KoDbObjectId::kNull, KoDbOpenMode::kForRead, false, Vorn::eInvalidId},
        {"unknown handle", KoDbObjectId(&db, KoDbHandle(9999)), KoDbOpenMode::kForRead, false,
         Vorn::eInvalidId},
        {"erased", erased, KoDbOpenMode::kForRead, false, Vorn::eOpenFailed},
        {"erased, erased allowed", erased, KoDbOpenMode::kForWrite, true, Vorn::eOk},
        {"refused by the test", db.modelSpaceId(), KoDbOpenMode::kForRead, false,
         Vorn::eOpenFailed},
        {"plain", viewport, KoDbOpenMode::kForWrite, false, Vorn::eOk},
    };
    for (const Case& c : cases) {
        KoDbObject* object = nullptr;
        EXPECT_EQ(kodbOpenKoDbObject(object, c.id, c.mode, c.openErased), c.expected) << c.what;
        // Whatever was opened is closed at once; the last case opens the viewport for write and
        // would otherwise block the opens below.
        if (object != nullptr) {
            object->close();
        }
    }

    KoDbObject* reader = nullptr;
    KoDbObject* second = nullptr;
    ASSERT_EQ(kodbOpenKoDbObject(reader, viewport, KoDbOpenMode::kForRead), Vorn::eOk);
    // A reader keeps writers out.
    EXPECT_EQ(kodbOpenKoDbObject(second, viewport, KoDbOpenMode::kForWrite), Vorn::eOpenFailed);
    EXPECT_EQ(static_cast<KoDbViewport*>(reader)->setWidth(5.0), Vorn::eRefused)
        << "a change needs the object open for write";
    // The upgrade succeeds because this is the only open on the viewport. From then on even a
    // second reader is turned away.
    EXPECT_EQ(reader->upgradeOpen(), Vorn::eOk);
    EXPECT_EQ(kodbOpenKoDbObject(second, viewport, KoDbOpenMode::kForRead), Vorn::eOpenFailed);
    reader->close();
    // The object is no longer open, so there is nothing left to close.
    EXPECT_EQ(reader->close(), Vorn::eRefused);

    KoDbLayout* wrongClass = nullptr;
    // The id is good, but it names a viewport and not a layout. The pointer stays null, so there
    // is nothing for the caller to close.
    EXPECT_EQ(kodbOpenObject(wrongClass, viewport, KoDbOpenMode::kForRead), Vorn::eOpenFailed);
    EXPECT_EQ(wrongClass, nullptr);
}

TEST_F(DatabaseObjects, UndoRestoresAChangeAndRedoRepeatsIt) {
    KoDbObjectId viewport = addViewport(10.0);
    // Registered after the append, so the log holds only what the resize, its undo and its redo
    // announce.
    EventLog log;
    ASSERT_EQ(db.addReactor(&log), Vorn::eOk);

    // The transaction gathers both setters into one undo step. The inner scope closes the viewport
    // before the transaction ends.
    db.transactionManager()->startTransaction(L"Resize");
    {
        KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForWrite);
        open->setWidth(30.0);
        open->setCustomScale(0.5);
    }
    ASSERT_EQ(db.transactionManager()->endTransaction(), Vorn::eOk);
    EXPECT_EQ(widthOf(viewport), 30.0);

    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    EXPECT_EQ(widthOf(viewport), 10.0);
    {
        KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForRead);
        // The scale was never set before the transaction, so undo brings back its default of 1.
        EXPECT_EQ(open->customScale(), 1.0);
    }
    ASSERT_EQ(db.undoHistory().redo(), Vorn::eOk);
    EXPECT_EQ(widthOf(viewport), 30.0);
    // The single undone step has been repeated, and none is left to redo.
    EXPECT_EQ(db.undoHistory().redo(), Vorn::eRefused);
    // Two setters under one open give one event, and reading the width in between adds none.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"modified:cmd", "modified:undo", "modified:undo"}));
    db.removeReactor(&log);
}

TEST_F(DatabaseObjects, UndoOfAnAppendRemovesTheObjectAndRedoBringsItBack) {
    EventLog log;
    db.addReactor(&log);
    KoDbObjectId viewport = addViewport(10.0);
    KoDbObjectId paper = db.currentSpaceId();
    // Opens the block afresh on each call, so the count follows undo and redo, and closes it again
    // before the next step.
    auto entities = [&] {
        KoDbObjectPointer<KoDbBlockTableRecord> block(paper, KoDbOpenMode::kForRead);
        return block->entityIds().length();
    };
    EXPECT_EQ(entities(), 1);

    // One undo takes back all that addViewport did, and one redo restores the width along with the
    // object.
    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    EXPECT_EQ(widthOf(viewport), -1.0) << "an undone append names nothing";
    EXPECT_EQ(entities(), 0);
    ASSERT_EQ(db.undoHistory().redo(), Vorn::eOk);
    EXPECT_EQ(widthOf(viewport), 10.0);
    EXPECT_EQ(entities(), 1);
    EXPECT_EQ(log.events[0], "appended:cmd");
    // Only the presence of these two is checked, since other events may lie between them.
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "unappended:undo"), log.events.end());
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "reappended:undo"), log.events.end());
    db.removeReactor(&log);
}

TEST_F(DatabaseObjects, AbortedTransactionRestoresEverythingItChanged) {
    KoDbObjectId viewport = addViewport(10.0);
    // Counted after the first append, so that step is part of the number the abort must return to.
    std::size_t entries = db.undoHistory().undoEntryCount();
    db.transactionManager()->startTransaction(L"outer");
    db.transactionManager()->startTransaction(L"inner");
    KoDbObjectId added = addViewport(99.0);
    {
        KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForWrite);
        open->setWidth(30.0);
        open->erase();
    }
    // Ending the inner transaction only hands its changes to the outer one. Aborting the outer one
    // then takes back the resize, the erase and the appended viewport alike.
    ASSERT_EQ(db.transactionManager()->endTransaction(), Vorn::eOk);
    EXPECT_EQ(db.transactionManager()->numActiveTransactions(), 1);
    ASSERT_EQ(db.transactionManager()->abortTransaction(), Vorn::eOk);

    EXPECT_EQ(widthOf(viewport), 10.0);
    // widthOf also opens erased objects and so can't show that the erase was undone. This open
    // leaves erased objects out and succeeds only if the viewport is live again.
    KoDbObjectPointer<KoDbViewport> restored(viewport, KoDbOpenMode::kForRead);
    EXPECT_EQ(restored.openStatus(), Vorn::eOk) << "the erase is rolled back";
    EXPECT_EQ(widthOf(added), -1.0);
    EXPECT_EQ(db.undoHistory().undoEntryCount(), entries) << "an abort leaves no undo entry";
    EXPECT_EQ(db.transactionManager()->abortTransaction(), Vorn::eRefused);
}

TEST_F(DatabaseObjects, EraseAndUnEraseAreUndoneAndAnnounced) {
    KoDbObjectId viewport = addViewport(10.0);
    EventLog log;
    db.addReactor(&log);
    {
        KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForWrite);
        open->erase();
    }
    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    // Erased objects are not asked for here, so eOk proves the viewport is back.
    KoDbObjectPointer<KoDbViewport> back(viewport, KoDbOpenMode::kForRead);
    EXPECT_EQ(back.openStatus(), Vorn::eOk);
    EXPECT_EQ(log.events[0], "erased:cmd");
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "unerased:undo"), log.events.end());
    db.removeReactor(&log);
}

TEST_F(DatabaseObjects, ReactorRegistrationCanBeRefused) {
    EventLog log;
    kotest::setDatabaseReactorRefused(true);
    EXPECT_EQ(db.addReactor(&log), Vorn::eRefused);
    // The refused reactor must not stay in the list, where it would later dangle.
    EXPECT_TRUE(db.reactors().empty());
}

TEST_F(DatabaseObjects, ViewportsAreNumberedPerLayoutBlock) {
    KoDbObjectId first = addViewport(1.0);
    KoDbObjectId second = addViewport(2.0);
    KoDbObjectPointer<KoDbViewport> a(first, KoDbOpenMode::kForRead);
    KoDbObjectPointer<KoDbViewport> b(second, KoDbOpenMode::kForRead);
    // Numbers start at 1 and follow the order of appending.
    EXPECT_EQ(a->number(), 1);
    EXPECT_EQ(b->number(), 2);
    EXPECT_EQ(a->blockId(), db.currentSpaceId());
}

TEST_F(DatabaseObjects, ViewportAndLayoutSettersRefuseBadValues) {
    KoDbObjectId viewport = addViewport(1.0);
    KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForWrite);
    EXPECT_EQ(open->setCustomScale(0.0), Vorn::eRefused);
    EXPECT_EQ(open->setViewDirection({0.0, 0.0, 0.0}), Vorn::eRefused);
    EXPECT_EQ(open->setWidth(-1.0), Vorn::eRefused);
    // The width from addViewport is still there after the refused -1.
    EXPECT_EQ(open->width(), 1.0);

    KoDbObjectPointer<KoDbLayout> layout(db.currentLayoutId(), KoDbOpenMode::kForWrite);
    // A zero denominator would make the print scale a division by zero.
    EXPECT_EQ(layout->setCustomPrintScale(1.0, 0.0), Vorn::eRefused);
    EXPECT_EQ(layout->setPlotRotation(static_cast<KoDbLayout::PlotRotation>(4)), Vorn::eRefused);
    double numerator = 0.0, denominator = 0.0;
    layout->getCustomPrintScale(numerator, denominator);
    // The local starts at 0, so reading 1 shows both that the getter wrote it and that the refused
    // 0 was not stored.
    EXPECT_EQ(denominator, 1.0);
}

TEST_F(DatabaseObjects, DbmodFollowsChangesAndCanBeSetBack) {
    EXPECT_EQ(kodbGetDbmod(&db), 0);
    addViewport(1.0);
    EXPECT_NE(kodbGetDbmod(&db), 0);
    // Setting the flags returns the value they had before, which is not zero after the append.
    EXPECT_NE(kodbSetDbmod(&db, 0), 0);
    EXPECT_EQ(kodbGetDbmod(&db), 0);
    // A null database counts as unmodified.
    EXPECT_EQ(kodbGetDbmod(nullptr), 0);
}

} // namespace

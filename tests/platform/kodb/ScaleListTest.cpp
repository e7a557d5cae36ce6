// A drawing's annotation scales: the default list, replacing it in order,
// keeping the scales of names still listed, filing and undoing it.

#include "kodb/KoDbAnnotationScale.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbScaleList.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/testing.h"
#include "platform/kodb/ScratchFolder.h"

#include <cmath>

namespace {

using Entry = KoDbScaleList::Entry;

// Gives the names in list order, so a comparison with it checks the order as well as the contents.
std::vector<std::wstring> namesOf(KoDbDatabase& db) {
    std::vector<Entry> entries;
    EXPECT_EQ(KoDbScaleList::entries(&db, entries), Vorn::eOk);
    std::vector<std::wstring> names;
    for (const Entry& e : entries)
        names.push_back(e.name);
    return names;
}

class ScaleList : public ScratchFolderTest {
protected:
    KoDbDatabase db;
};

TEST_F(ScaleList, ANewDrawingHasTheDefaultListUnmodified) {
    std::vector<Entry> entries;
    ASSERT_EQ(KoDbScaleList::entries(&db, entries), Vorn::eOk);
    ASSERT_EQ(entries.size(), KoDbScaleList::defaultEntries().size());
    EXPECT_EQ(entries.front().name, L"1:1");
    EXPECT_EQ(entries[1].name, L"1:2");
    EXPECT_EQ(entries[1].drawingUnits, 2.0);
    EXPECT_EQ(db.dbmod(), 0);
    KoDbObjectIdArray ids;
    ASSERT_EQ(KoDbScaleList::scaleIds(&db, ids), Vorn::eOk);
    KoDbObjectPointer<KoDbAnnotationScale> half(ids[1], KoDbOpenMode::kForRead);
    ASSERT_EQ(half.openStatus(), Vorn::eOk);
    // One paper unit for two drawing units gives 1 / 2 = 0.5. The ids come in the same order as
    // the entries, so index 1 is "1:2" in both.
    EXPECT_EQ(half->scale(), 0.5);
}

TEST_F(ScaleList, ReplacingKeepsTheScalesOfNamesStillListedAndErasesTheRest) {
    KoDbObjectIdArray before;
    KoDbScaleList::scaleIds(&db, before);
    // Scales are matched by name, not by place: "1:2" stays at index 1 with new units, "1:1" moves
    // from 0 to 2, and "3:7" is new.
    ASSERT_EQ(KoDbScaleList::setEntries(&db, {{L"3:7", 3, 7}, {L"1:2", 1, 2.5}, {L"1:1", 1, 1}}),
              Vorn::eOk);
    EXPECT_EQ(namesOf(db), (std::vector<std::wstring>{L"3:7", L"1:2", L"1:1"}));
    KoDbObjectIdArray after;
    KoDbScaleList::scaleIds(&db, after);
    EXPECT_EQ(after[1], before[1]) << "the same scale, new units";
    EXPECT_EQ(after[2], before[0]);
    KoDbObjectPointer<KoDbAnnotationScale> changed(after[1], KoDbOpenMode::kForRead);
    // 1 / 2.5 = 0.4, read through the id that "1:2" had before.
    EXPECT_EQ(changed->scale(), 0.4);
    // The third default scale is not in the new list, so its object is erased and a plain open
    // fails.
    KoDbObjectPointer<KoDbAnnotationScale> dropped(before[2], KoDbOpenMode::kForRead);
    EXPECT_EQ(dropped.openStatus(), Vorn::eOpenFailed) << "erased";
}

TEST_F(ScaleList, RefusesABadEntryWithNothingChanged) {
    const std::vector<std::wstring> defaults = namesOf(db);
    // The last entry has two finite positive numbers, but 1e308 / 1e-308 overflows to infinity, so
    // the quotient has to be checked as well.
    for (const Entry& bad : {Entry{L"", 1, 1}, Entry{L"x", 0, 1}, Entry{L"x", 1, -2},
                             Entry{L"x", std::nan(""), 1}, Entry{L"x", 1e308, 1e-308}}) {
        // A good entry comes first, so a replacement that applied entries as it read them would
        // leave "1:3" behind.
        EXPECT_EQ(KoDbScaleList::setEntries(&db, {{L"1:3", 1, 3}, bad}), Vorn::eRefused);
        EXPECT_EQ(namesOf(db), defaults);
    }
    EXPECT_EQ(KoDbScaleList::setEntries(nullptr, {}), Vorn::eNullDatabase);
}

TEST_F(ScaleList, AScaleThatCannotBeOpenedLeavesTheListAsItWas) {
    KoDbObjectIdArray ids;
    KoDbScaleList::scaleIds(&db, ids);
    // Replacing the list has to reach the scales already in it, and one that won't open stops the
    // whole replacement.
    kotest::setOpenRefused(ids[3], true);
    EXPECT_EQ(KoDbScaleList::setEntries(&db, {{L"1:3", 1, 3}}), Vorn::eOpenFailed);
    // Lifted before the list is read back, so that the reading can't fail for the same reason.
    kotest::setOpenRefused(ids[3], false);
    EXPECT_EQ(namesOf(db).size(), KoDbScaleList::defaultEntries().size());
}

TEST_F(ScaleList, TheListIsSavedWithTheDrawingAndUndone) {
    // The level joins all changes of the replacement into one undo step, so the single undo below
    // brings back the full default list.
    db.undoHistory().beginLevel(L"Scales");
    ASSERT_EQ(KoDbScaleList::setEntries(&db, {{L"1:3", 1, 3}, {L"7:1", 7, 1}}), Vorn::eOk);
    db.undoHistory().endLevel();
    // Saved before the undo, so the file holds the two new scales.
    ASSERT_EQ(db.saveAs(path("scales.dwg")), Vorn::eOk);
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("scales.dwg")), Vorn::eOk);
    EXPECT_EQ(namesOf(reopened), (std::vector<std::wstring>{L"1:3", L"7:1"}));

    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    EXPECT_EQ(namesOf(db).size(), KoDbScaleList::defaultEntries().size());
}

} // namespace

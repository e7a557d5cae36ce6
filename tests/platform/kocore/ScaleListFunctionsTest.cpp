// The host's scale-list functions over the current drawing's list.

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdScaleList.h"
#include "kodb/KoDbScaleList.h"
#include "support/PlatformFixture.h"

#include <cmath>
#include <string>

namespace {

class ScaleListFunctions : public PlatformTest {};

TEST_F(ScaleListFunctions, LoadSaveAndFreeTheCurrentDrawingsList) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"scales.dwg");
    KoScaleEntry* entries = nullptr;
    // Starts at -1, which no successful load can leave behind.
    int count = -1;
    ASSERT_EQ(koedLoadScaleList(&entries, &count, nullptr), 5100);
    ASSERT_EQ(count, static_cast<int>(KoDbScaleList::defaultEntries().size()));
    EXPECT_STREQ(entries[1].name, L"1:2");
    EXPECT_EQ(entries[1].paperUnits, 1.0);
    EXPECT_EQ(entries[1].drawingUnits, 2.0);

    // The first row copies the loaded entry along with its name pointer, so the loaded list may be
    // freed only after the save.
    const KoScaleEntry replacement[] = {entries[1], {L"3:1", 3.0, 1.0}};
    // With a null database the save goes to the current drawing, which the check through
    // document->database() confirms.
    ASSERT_EQ(koedSaveScaleList(replacement, 2, nullptr), 5100);
    koedFreeScaleList(entries);

    std::vector<KoDbScaleList::Entry> stored;
    KoDbScaleList::entries(document->database(), stored);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, L"1:2");
    EXPECT_EQ(stored[1].name, L"3:1");
    koedFreeScaleList(nullptr);
}

TEST_F(ScaleListFunctions, RefusalsChangeNothing) {
    // Deliberately wrong starting values, never dereferenced: they show that a refused load resets
    // both outputs to null and 0.
    KoScaleEntry* entries = reinterpret_cast<KoScaleEntry*>(1);
    int count = 7;
    EXPECT_EQ(koedLoadScaleList(&entries, &count, nullptr), -5001) << "no drawing";
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(count, 0);
    const KoScaleEntry one[] = {{L"1:3", 1.0, 3.0}};
    EXPECT_EQ(koedSaveScaleList(one, 1, nullptr), -5001);

    KoApDocument* document = koDocManagerPtr()->openDocument(L"scales.dwg");
    // One fault each: no name, zero paper units, and a NaN, which needs its own check because
    // every ordered comparison with it is false.
    for (const KoScaleEntry& bad : {KoScaleEntry{nullptr, 1, 1}, KoScaleEntry{L"x", 0, 1},
                                    KoScaleEntry{L"x", 1, std::nan("")}}) {
        // The good row comes first, so a save that stored rows as it went would leave 1:3 behind;
        // the list must be checked whole before anything is written.
        const KoScaleEntry list[] = {{L"1:3", 1.0, 3.0}, bad};
        EXPECT_EQ(koedSaveScaleList(list, 2, document->database()), -5001);
    }
    EXPECT_EQ(koedSaveScaleList(nullptr, 1, nullptr), -5001);
    EXPECT_EQ(koedSaveScaleList(one, -1, nullptr), -5001);
    std::vector<KoDbScaleList::Entry> stored;
    KoDbScaleList::entries(document->database(), stored);
    // The default count shows that none of the refused saves replaced or extended the list.
    EXPECT_EQ(stored.size(), KoDbScaleList::defaultEntries().size());
}

} // namespace

/*
 * A drawing is built in memory, saved, read into a second database and compared, and saved files
 * are then altered to see what a load refuses. buildDrawing comes first in these tests and fills
 * the database and ids that the rest works on. Byte-level tests go from save to readFile, change
 * some bytes, recompute the checksum with resealFile so that only the intended fault remains, and
 * write the result back for readDwgFile. Other tests make a save fail and check that the older
 * file and the modified state survive. The scratch folder holds whatever they write.
 */
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/KoDbViewport.h"
#include "kodb/testing.h"
#include "platform/kodb/ScratchFolder.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The data starts with a zero byte and holds bytes above 0x7F, so it comes back whole only if it
// is kept as raw bytes with a length and not as text.
const std::vector<std::uint8_t> kStored = {0, 1, 2, 0xFF, 0x80, 7};

class DrawingFile : public ScratchFolderTest {
protected:
    // A drawing with a second layout of set plot settings, a viewport on it,
    // a named dictionary entry and stored data.
    void buildDrawing() {
        // createLayout fills both ids: the layout keeps the plot settings, while its block takes
        // the viewport.
        KoDbObjectId blockId;
        ASSERT_EQ(kodbLayoutManager()->createLayout(L"Plan", layoutId, blockId, &db), Vorn::eOk);
        {
            // Each inner scope closes what it opened before the next step and before any save. The
            // sizes and the four margins all differ, so two swapped fields would show after a
            // reload.
            KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForWrite);
            layout->setPlotPaperSize(420.0, 297.0);
            layout->setPlotPaperMargins(1.0, 2.0, 3.0, 4.0);
            layout->setPlotRotation(KoDbLayout::k90degrees);
            layout->setCustomPrintScale(1.0, 50.0);
            layout->setPlotPaperUnits(KoDbLayout::kInches);
        }
        {
            KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForWrite);
            auto* viewport = new KoDbViewport;
            // The viewport joins the block while still open, so its values are set afterwards and
            // it is closed by hand. The block owns it from here on, and viewportId serves later
            // tests.
            block->appendKoDbEntity(viewportId, viewport);
            viewport->setCenterPoint({100.0, 50.0, 0.0});
            viewport->setWidth(80.0);
            viewport->setHeight(60.0);
            viewport->setViewCenter({3.5, -2.0});
            viewport->setViewDirection({1.0, 1.0, 1.0});
            viewport->setCustomScale(0.02);
            viewport->setGridOff();
            viewport->close();
        }
        {
            KoDbObjectPointer<KoDbDictionary> named(db.namedObjectsDictionaryId(),
                                                    KoDbOpenMode::kForWrite);
            KoDbObjectId entry;
            named->setAt(L"MY_ENTRY", new KoDbDictionary, entry);
            KoDbObjectPointer<KoDbDictionary> closer(entry, KoDbOpenMode::kForRead);
        }
        // Makes the new layout current, so that the reload can show that the current layout is
        // kept.
        kodbLayoutManager()->setCurrentLayout(L"Plan", &db);
        db.setMeasurement(0);
        db.setInsunits(KoDbUnits::kInches);
        db.setStoredData(L"Stored", kStored);
    }

    KoDbDatabase db;
    KoDbObjectId layoutId;
    KoDbObjectId viewportId;
};

TEST_F(DrawingFile, SaveCloseReopenGivesBackTheSameDrawing) {
    buildDrawing();
    ASSERT_EQ(db.saveAs(path("a.kdwg")), Vorn::eOk);
    // A successful save clears the modified state; a failed one leaves it, as a later test checks.
    EXPECT_EQ(db.dbmod(), 0);

    // Reading into a second database makes sure that the values compared come from the file and
    // not from db.
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("a.kdwg")), Vorn::eOk);
    EXPECT_EQ(reopened.measurement(), 0);
    EXPECT_EQ(reopened.insunits(), KoDbUnits::kInches);
    ASSERT_NE(reopened.storedData(L"Stored"), nullptr);
    EXPECT_EQ(*reopened.storedData(L"Stored"), kStored);
    // Loading counts neither as a change nor as a step that could be undone.
    EXPECT_EQ(reopened.dbmod(), 0);
    EXPECT_FALSE(reopened.undoHistory().canUndo());

    // Same handles, same layout state.
    KoDbObjectId layout = kodbLayoutManager()->findLayoutNamed(L"Plan", &reopened);
    EXPECT_EQ(layout.handle(), layoutId.handle());
    EXPECT_EQ(reopened.currentLayoutId(), layout);
    // The three are Plan and the two layouts the drawing had before buildDrawing added it.
    EXPECT_EQ(kodbLayoutManager()->countLayouts(&reopened), 3);
    KoDbObjectPointer<KoDbLayout> plan(layout, KoDbOpenMode::kForRead);
    double w, h, llx, lly, urx, ury, num, den;
    plan->getPlotPaperSize(w, h);
    plan->getPlotPaperMargins(llx, lly, urx, ury);
    plan->getCustomPrintScale(num, den);
    // The numbers are compared exactly, with no tolerance, since a save must give back the same
    // doubles.
    EXPECT_EQ((std::vector<double>{w, h, llx, lly, urx, ury, num, den}),
              (std::vector<double>{420, 297, 1, 2, 3, 4, 1, 50}));
    EXPECT_EQ(plan->plotRotation(), KoDbLayout::k90degrees);
    EXPECT_EQ(plan->plotPaperUnits(), KoDbLayout::kInches);

    KoDbObjectPointer<KoDbBlockTableRecord> block(plan->getBlockTableRecordId(),
                                                  KoDbOpenMode::kForRead);
    ASSERT_EQ(block->entityIds().length(), 1);
    KoDbObjectPointer<KoDbViewport> viewport(block->entityIds()[0], KoDbOpenMode::kForRead);
    EXPECT_EQ(viewport->centerPoint(), (KoDbXYZ{100.0, 50.0, 0.0}));
    EXPECT_EQ(viewport->width(), 80.0);
    EXPECT_EQ(viewport->height(), 60.0);
    EXPECT_EQ(viewport->viewCenter(), (KoDbXY{3.5, -2.0}));
    EXPECT_EQ(viewport->viewDirection(), (KoDbXYZ{1.0, 1.0, 1.0}));
    EXPECT_EQ(viewport->customScale(), 0.02);
    EXPECT_EQ(viewport->number(), 1);
    EXPECT_FALSE(viewport->isGridOn());
    EXPECT_EQ(viewport->ownerId(), block->objectId());

    KoDbObjectPointer<KoDbDictionary> named(reopened.namedObjectsDictionaryId(),
                                            KoDbOpenMode::kForRead);
    // The entry was stored as MY_ENTRY: dictionary names are looked up without regard to case.
    EXPECT_TRUE(named->has(L"my_entry"));
    EXPECT_EQ(reopened.modelSpaceId().handle(), db.modelSpaceId().handle());

    // New objects of the reopened drawing get fresh handles.
    KoDbObjectId fresh;
    auto* extra = new KoDbDictionary;
    ASSERT_EQ(reopened.addKoDbObject(fresh, extra), Vorn::eOk);
    extra->close();
    // The next handle has to go on beyond the saved ones. If the count started over, a new object
    // could take the handle of one that was loaded.
    EXPECT_GT(fresh.handle().value(), viewportId.handle().value());
}

TEST_F(DrawingFile, ErasedObjectsAreNotSaved) {
    buildDrawing();
    {
        KoDbObjectPointer<KoDbViewport> viewport(viewportId, KoDbOpenMode::kForWrite);
        viewport->erase();
    }
    ASSERT_EQ(db.saveAs(path("b.kdwg")), Vorn::eOk);
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("b.kdwg")), Vorn::eOk);
    KoDbObject* object = nullptr;
    // The id is built from the old handle and the new database. eInvalidId means that the handle
    // is unknown there, not that the object came back marked as erased.
    EXPECT_EQ(kodbOpenKoDbObject(object, KoDbObjectId(&reopened, viewportId.handle()),
                                 KoDbOpenMode::kForRead, true),
              Vorn::eInvalidId);
}

// The FNV-1a checksum of the file's body, as the writer computes it.
void resealFile(std::vector<std::uint8_t>& bytes) {
    // The hash covers everything but the last four bytes, which hold the result. The buffer needs
    // at least four bytes. For a file of 10 bytes, 0 to 5 are hashed and 6 to 9 overwritten. The
    // multiplication is meant to wrap at 32 bits.
    std::uint32_t hash = 2166136261u;
    // Adding 4 to the index instead of taking it from the size keeps the unsigned arithmetic from
    // wrapping on a short buffer.
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&hash), 4, bytes.end() - 4);
}

TEST_F(DrawingFile, DamagedFilesAreRejectedAndLoseNothingLoaded) {
    buildDrawing();
    ASSERT_EQ(db.saveAs(path("good.kdwg")), Vorn::eOk);
    std::vector<std::uint8_t> good = readFile(mRoot / "good.kdwg");

    // A class name the host does not know, in a file whose checksum is right.
    std::vector<std::uint8_t> unknownClass = good;
    // Five letters in UTF-16, low byte first, are enough to find the name. Changing its first
    // letter keeps the length, so the rest of the file stays in place.
    const std::vector<std::uint8_t> viewportName = {'V', 0, 'i', 0, 'e', 0, 'w', 0, 'p', 0};
    auto at = std::search(unknownClass.begin(), unknownClass.end(), viewportName.begin(),
                          viewportName.end());
    ASSERT_NE(at, unknownClass.end());
    *at = 'X';
    resealFile(unknownClass);

    std::vector<std::uint8_t> flipped = good;
    // This copy is not resealed: the checksum no longer fits, and that is what has to be noticed.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<std::uint8_t> badMagic = good;
    badMagic[0] = 'X';
    // With a fitting checksum, the changed first byte is the only thing left to refuse.
    resealFile(badMagic);
    std::vector<std::uint8_t> overlong = good;
    // The extra bytes go in front of the four checksum bytes, so the file ends in a checksum as
    // usual but has content left over.
    overlong.insert(overlong.end() - 4, {1, 2, 3});
    resealFile(overlong);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"one bit flipped", flipped},
        {"wrong magic", badMagic},
        {"unknown class", unknownClass},
        {"bytes after the content", overlong},
    };
    for (const Case& c : cases) {
        writeFile(mRoot / "bad.kdwg", c.bytes);
        // The load goes into a database that already holds a drawing. After a refusal its layouts,
        // stored data and file name must be those from before, so a file is checked in full before
        // it replaces anything.
        EXPECT_EQ(db.readDwgFile(path("bad.kdwg")), Vorn::eOpenFailed) << c.what;
        EXPECT_EQ(kodbLayoutManager()->countLayouts(&db), 3) << c.what;
        ASSERT_NE(db.storedData(L"Stored"), nullptr) << c.what;
        EXPECT_EQ(*db.storedData(L"Stored"), kStored) << c.what;
        EXPECT_EQ(db.fileName(), path("good.kdwg")) << c.what;
    }
    EXPECT_EQ(db.readDwgFile(path("missing.kdwg")), Vorn::eOpenFailed);
}

TEST_F(DrawingFile, FailedSaveKeepsTheOlderFileAndTheModifiedState) {
    buildDrawing();
    ASSERT_EQ(db.saveAs(path("c.kdwg")), Vorn::eOk);
    std::vector<std::uint8_t> before = readFile(mRoot / "c.kdwg");
    // The change makes the drawing differ from the file on disk, so the failed save has to leave
    // dbmod set.
    db.setStoredData(L"Stored", {9});
    kotest::setSaveFails(true);
    EXPECT_EQ(db.saveAs(path("c.kdwg")), Vorn::eGeneralFailure);
    EXPECT_EQ(readFile(mRoot / "c.kdwg"), before);
    EXPECT_NE(db.dbmod(), 0);
    kotest::setSaveFails(false);
    // An empty name is refused with its own status, while a folder that does not exist counts as a
    // failed write.
    EXPECT_EQ(db.saveAs(L""), Vorn::eRefused);
    EXPECT_EQ(db.saveAs(path("no-such-folder/c.kdwg")), Vorn::eGeneralFailure);
}

} // namespace

namespace {

// The UTF-16 image of a name as the file holds it.
std::vector<std::uint8_t> unitsOf(const std::string& name) {
    std::vector<std::uint8_t> units;
    // Works for ASCII names only, where the high byte is zero: "Plan" becomes 0x50, 0, 0x6C, 0 and
    // so on.
    for (char c : name) {
        units.push_back(static_cast<std::uint8_t>(c));
        units.push_back(0);
    }
    return units;
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory_iterator is unspecified, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A name cut at a U+0000 by the look-ups would be saved cut: such a drawing
// does not open, whichever name holds it.
TEST_F(DrawingFile, NamesHoldingANullCharacterAreRefusedAtLoad) {
    buildDrawing();
    ASSERT_EQ(db.saveAs(path("good.kdwg")), Vorn::eOk);
    const std::vector<std::uint8_t> good = readFile(mRoot / "good.kdwg");
    // The four names are those of a dictionary entry, a layout, stored data and a block, so the
    // check is tried on different kinds of record.
    for (const char* name : {"MY_ENTRY", "Plan", "Stored", "*Paper_Space"}) {
        std::vector<std::uint8_t> bytes = good;
        const std::vector<std::uint8_t> units = unitsOf(name);
        auto at = std::search(bytes.begin(), bytes.end(), units.begin(), units.end());
        ASSERT_NE(at, bytes.end()) << name;
        at[2] = 0; // the second character becomes U+0000
        // Without a fitting checksum the load would fail for that reason, and the test would pass
        // without the name having been looked at.
        resealFile(bytes);
        writeFile(mRoot / "cut.kdwg", bytes);
        KoDbDatabase reopened(false);
        EXPECT_EQ(reopened.readDwgFile(path("cut.kdwg")), Vorn::eOpenFailed) << name;
    }
}

// A drawing whose image would not read back keeps its older file.
TEST_F(DrawingFile, SaveThatWouldNotReopenLeavesTheOlderFileWhole) {
    buildDrawing();
    ASSERT_EQ(db.saveAs(path("kept.kdwg")), Vorn::eOk);
    const std::vector<std::uint8_t> before = readFile(mRoot / "kept.kdwg");
    // The length of 8 is needed: built from the literal alone, the string would end at the null
    // and hold just "Cut".
    db.setStoredData(std::wstring(L"Cut\0Name", 8), {1});
    // The failure comes from the content and not from the disk, and it has to be found before the
    // older file is replaced.
    EXPECT_EQ(db.saveAs(path("kept.kdwg")), Vorn::eGeneralFailure);
    EXPECT_EQ(readFile(mRoot / "kept.kdwg"), before);
    EXPECT_NE(db.dbmod(), 0);
    EXPECT_EQ(folderEntries(mRoot), (std::vector<std::string>{"kept.kdwg"}))
        << "no temporary file is left behind";
    KoDbDatabase reopened(false);
    EXPECT_EQ(reopened.readDwgFile(path("kept.kdwg")), Vorn::eOk);
}

// The temporary file is made exclusively under a name no one can guess: a
// link planted where a save used to write is never followed.
TEST_F(DrawingFile, SaveFollowsNoPlantedLinkAndKeepsThePermissions) {
    buildDrawing();
    const std::filesystem::path victim = mRoot / "victim.txt";
    writeFile(victim, {'k', 'e', 'e', 'p'});
    const std::string target = (mRoot / "d.kdwg").string();
    // These names can be worked out from the target and the process id. If a save wrote through
    // one of them, the text of the victim would change.
    for (const std::string& planted :
         {target + ".part" + std::to_string(::getpid()), target + ".part", target + ".tmp"})
        std::filesystem::create_symlink(victim, planted);
    ASSERT_EQ(db.saveAs(path("d.kdwg")), Vorn::eOk);
    EXPECT_EQ(readFile(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));

    ::chmod(target.c_str(), 0600);
    db.setStoredData(L"Stored", {4});
    // The second save replaces an existing file, whose mode of 0600 must pass to the new one.
    ASSERT_EQ(db.saveAs(path("d.kdwg")), Vorn::eOk);
    struct stat info {};
    // lstat looks at the name itself. stat would follow a link and report on the file behind it.
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a private drawing stays private";
    EXPECT_EQ(folderEntries(mRoot).size(), 5u) << "the drawing, the victim and the three links";
}

TEST_F(DrawingFile, OnlyRegularFilesOfABoundedSizeAreRead) {
    buildDrawing();
    const std::string fifo = (mRoot / "fifo.kdwg").string();
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(db.readDwgFile(path("fifo.kdwg")), Vorn::eOpenFailed) << "and it does not block";
    const std::filesystem::path huge = mRoot / "huge.kdwg";
    writeFile(huge, {1});
    // Growing the file by its size alone goes one byte past the limit without a buffer of that
    // length in memory.
    std::filesystem::resize_file(huge, KoDbDwgFile::kMaxFileBytes + 1);
    EXPECT_EQ(db.readDwgFile(path("huge.kdwg")), Vorn::eOpenFailed);
    EXPECT_EQ(kodbLayoutManager()->countLayouts(&db), 3);
}

// A value the layout's setters refuse is refused in a file as well.
TEST_F(DrawingFile, APrintScaleThatIsNoNumberIsRefusedAtLoad) {
    buildDrawing();
    {
        KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForWrite);
        // This replaces the 50 from buildDrawing. 37.25 is exact in binary and appears nowhere
        // else in the set-up, so its eight bytes can be searched for.
        ASSERT_EQ(layout->setCustomPrintScale(1.0, 37.25), Vorn::eOk);
    }
    ASSERT_EQ(db.saveAs(path("scale.kdwg")), Vorn::eOk);
    std::vector<std::uint8_t> bytes = readFile(mRoot / "scale.kdwg");
    const double denominator = 37.25;
    const auto* image = reinterpret_cast<const std::uint8_t*>(&denominator);
    // The search works because the file holds the double with the same bytes as memory does.
    auto at = std::search(bytes.begin(), bytes.end(), image, image + 8);
    ASSERT_NE(at, bytes.end());
    const double notANumber = std::nan("");
    // The NaN has the same eight bytes of length, so nothing after it moves, and the reseal leaves
    // the value as the only reason to refuse the file.
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&notANumber), 8, at);
    resealFile(bytes);
    writeFile(mRoot / "scale.kdwg", bytes);
    KoDbDatabase reopened(false);
    EXPECT_EQ(reopened.readDwgFile(path("scale.kdwg")), Vorn::eOpenFailed);
}

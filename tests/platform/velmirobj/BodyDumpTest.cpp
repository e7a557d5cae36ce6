// The model-space view manager's snapshot and body dumps, its Merrow
// sources, and the drawing's view sources with their selection sets.

#include "support/ModelSpaceBodies.h"
#include "support/PlatformFixture.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbObjectPointer.h"
#include "platform/velmirobj/RecordingEventReactor.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepMerrowSource.h"
#include "velmirobj/KoDbViewRepModelSpaceSource.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"
#include "velmirobj/testing.h"

#include "win/Utf16.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// An empty list of bodies to name for a dump.
const KoDbObjectIdArray kNone;

// Reads the bytes unchanged. A file that cannot be opened gives an empty text, so a missing
// manifest shows up as a failed comparison.
std::string textOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// lstat looks at a link itself, not at its target. The mask keeps the permission bits and drops
// the file type; 0 also stands for a path that is not there.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

// Lower-case digits without prefix or leading zeros, as the names of body files spell a handle.
// Sixteen digits at the most fit the buffer easily.
std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

// Gives each test a drawing with two separate unit cubes, A at the origin and B five units along
// x. The helpers spell out the manifest text the tests expect, so a change to the format is made
// in one place.
class BodyDumpTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mA = testbodies::add(&mDb, testbodies::box(0, 0, 0, 1, 1, 1));
        mB = testbodies::add(&mDb, testbodies::box(5, 0, 0, 6, 1, 1));
    }

    // The manager is fetched from the map on each call and not kept, since a test may remove it;
    // the next call then gets a new one.
    KoDbViewRepModelSpaceViewMgr& views() {
        return *KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(&mDb);
    }
    fs::path manifest() { return win::toUtf8(views().manifestFilePath().str()); }
    fs::path folder() { return manifest().parent_path(); }
    // Here file is the running number the manager gives to a body file it writes. Handle 0x2A with
    // number 3 gives ModelSpace-2a-3.brep.
    std::string name(const KoDbObjectId& id, int file) const {
        return "ModelSpace-" + hex(id.handle().value()) + "-" + std::to_string(file) + ".brep";
    }
    // The handle appears twice, in hexadecimal inside the file name and in decimal after it: for
    // 0x2A, the name holds 2a and the line ends in 42.
    std::string line(const KoDbObjectId& id, int file) const {
        return "geometry \"" + name(id, file) + "\" " + std::to_string(id.handle().value()) + "\n";
    }

    KoDbDatabase mDb;
    KoDbObjectId mA;
    KoDbObjectId mB;
};

// The manifest is a model file of ours naming each body's file with the
// body's handle, its faces' attributes and the files' version; the files
// are the bodies' own and only the user can read them.
TEST_F(BodyDumpTest, TheManifestNamesEachBodysFileUnderItsHandle) {
    // The face is given by index from 0 here and counted from 1 in the manifest, so index 3 comes
    // out as face 4. The last number of that line is the attribute's value.
    ASSERT_EQ(testbodies::setAttribute(mB, 3, L"Corvane_Color_Face", {3}), Vorn::eOk);
    // The version asked for is written as the body-version line. The dumps further down ask for 0
    // and have no such line.
    ASSERT_EQ(views().dumpToSAB(true, kNone, 2180), Vorn::eOk);
    const std::string b = std::to_string(mB.handle().value());
    EXPECT_EQ(textOf(manifest()), "komodel 1\nkind assembly\n" + line(mA, 1) + line(mB, 2) +
                                      "face-attribute " + b +
                                      " 4 \"Corvane_Color_Face\" 3\nbody-version 2180\n");
    KoDbObjectPointer<KoDbBodyEntity> a(mA, KoDbOpenMode::kForRead);
    EXPECT_EQ(textOf(folder() / name(mA, 1)), a->bodyFileText());
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(folder() / name(mA, 1)), 0600u);
    EXPECT_EQ(modeOf(manifest()), 0600u);
}

// A dump of what changed writes new files only for the bodies that changed
// or are named, and removes the files no manifest names any more.
TEST_F(BodyDumpTest, AnIncrementalDumpKeepsTheFilesOfUnchangedBodies) {
    // The full dump uses numbers 1 and 2. After B is recoloured, the next dump gives B number 3
    // and leaves A's line as it was.
    ASSERT_EQ(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
    ASSERT_EQ(testbodies::setColor(mB, KoCmColor::byAci(2)), Vorn::eOk);
    ASSERT_EQ(views().dumpToSAB(false, kNone, 0), Vorn::eOk);
    EXPECT_EQ(textOf(manifest()), "komodel 1\nkind assembly\n" + line(mA, 1) + line(mB, 3));
    EXPECT_FALSE(fs::exists(folder() / name(mB, 2)));
    KoDbObjectIdArray named;
    // A has not changed since its file was written; being named is enough to get it a new one,
    // number 4.
    named.append(mA);
    ASSERT_EQ(views().dumpToSAB(false, named, 0), Vorn::eOk);
    EXPECT_EQ(textOf(manifest()), "komodel 1\nkind assembly\n" + line(mA, 4) + line(mB, 3));
    // A full dump rewrites both bodies and the numbers carry on with 5 and 6. New files thus never
    // take the name of one that the standing manifest still uses.
    ASSERT_EQ(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
    EXPECT_EQ(textOf(manifest()), "komodel 1\nkind assembly\n" + line(mA, 5) + line(mB, 6));
    const auto left = std::distance(fs::directory_iterator(folder()), fs::directory_iterator());
    EXPECT_EQ(left, 3) << "the manifest and two body files";
}

TEST_F(BodyDumpTest, AFailedDumpLeavesTheLastOneAsItWas) {
    ASSERT_EQ(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
    const std::string before = textOf(manifest());
    // Numbers 1 and 2 are taken by the first dump, so the next one writes A as 3 and then B as 4.
    // Both bodies must change for the failure to come after one new file is already there.
    ASSERT_EQ(testbodies::setColor(mA, KoCmColor::byAci(2)), Vorn::eOk);
    ASSERT_EQ(testbodies::setColor(mB, KoCmColor::byAci(2)), Vorn::eOk);
    // The second new file's name is taken by a link: it is not followed.
    const fs::path target = folder() / "elsewhere";
    std::ofstream(target) << "untouched";
    fs::create_symlink(target, folder() / name(mB, 4));
    EXPECT_NE(views().dumpToSAB(false, kNone, 0), Vorn::eOk);
    EXPECT_EQ(textOf(target), "untouched");
    EXPECT_EQ(textOf(manifest()), before);
    EXPECT_FALSE(fs::exists(folder() / name(mA, 3))) << "the new file of A went again";
    // The old manifest still names this file, so it has to outlive the failed dump. The model
    // space stays out of date, which leaves the dump to be tried again.
    EXPECT_TRUE(fs::exists(folder() / name(mA, 1)));
    EXPECT_TRUE(views().isModelSpaceSnapshotOutOfDate());

    // The second failure is injected. The link is taken away before the dump so that the injected
    // fault alone can be the cause.
    kotest::setBodyDumpFails(true);
    fs::remove(folder() / name(mB, 4));
    EXPECT_NE(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
    EXPECT_EQ(textOf(manifest()), before);
}

TEST_F(BodyDumpTest, TheModelSpaceIsOutOfDateWhenItsBodiesAreNotThoseDumped) {
    EXPECT_TRUE(views().isModelSpaceSnapshotOutOfDate()) << "never dumped";
    ASSERT_EQ(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
    // The cases build on one another: each starts from the dump that ended the one before, and
    // their order decides which bodies exist at the end. A plain attribute on a face does not make
    // the dump stale, while a face colour does.
    const struct {
        const char* why;
        std::function<void()> change;
        bool outOfDate;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a mark on a face", [&] { testbodies::setAttribute(mA, 0, L"M", {1}); }, false},
        {"a face colour", [&] { testbodies::setFaceColor(mA, 0, KoCmColor::byAci(1)); }, true},
        {"a new solid", [&] { testbodies::add(&mDb, testbodies::box(9, 9, 9, 10, 10, 10)); }, true},
        {"an erased solid",
         [&] {
             // The pointer goes out of scope with the lambda, so the solid is closed again before
             // the check runs.
             KoDbObjectPointer<KoDbEntity> b(mB, KoDbOpenMode::kForWrite);
             b->erase();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.change();
        // The flag asks for a new look at the bodies and is not itself the answer: in the first
        // case it is set and the dump still counts as current.
        views().setSnapshotNeedUpdate(true);
        EXPECT_EQ(views().isModelSpaceSnapshotOutOfDate(), c.outOfDate);
        ASSERT_EQ(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
        EXPECT_FALSE(views().isModelSpaceSnapshotOutOfDate());
    }
    // Two bodies to begin with, one added and one erased, leave two.
    EXPECT_EQ(views().getOccurrenceSnapshot()->getBodyRecords().size(), 2u) << "A and the new one";
}

TEST_F(BodyDumpTest, TheDumpsGoWithTheirManager) {
    ASSERT_EQ(views().dumpToSAB(true, kNone, 0), Vorn::eOk);
    // The path is kept because folder() asks the map again: after the removal it makes a new
    // manager and names that one's folder.
    const fs::path gone = folder();
    ASSERT_TRUE(fs::exists(gone));
    KoDbViewRepModelSpaceViewMgrMap::get().removeModelSpaceViewMgr(&mDb);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_NE(folder(), gone) << "a new manager dumps into a folder of its own";
}

TEST_F(BodyDumpTest, AMerrowDesignIsOutOfDateUntilItIsTheOneDumped) {
    KoMemMerrowSource* first = views().addMemMerrowSource(KoString(L"mem://1"));
    KoMemMerrowSource* second = views().addMemMerrowSource(KoString(L"mem://2"));
    // Adding a known key returns the source that is already there, while asking for an unknown one
    // gives null and makes nothing.
    EXPECT_EQ(views().addMemMerrowSource(KoString(L"mem://1")), first);
    EXPECT_EQ(views().getMemMerrowSource(KoString(L"mem://3")), nullptr);
    ASSERT_EQ(first->setBodies({testbodies::box(0, 0, 0, 1, 1, 1)}), Vorn::eOk);
    // A list with an empty body is refused as a whole, and the one body set before stays.
    EXPECT_EQ(first->setBodies({KoModelBody()}), Vorn::eRefused);
    EXPECT_EQ(first->bodies().size(), 1u);
    EXPECT_EQ(views().dumpMerrowToSAB(true), Vorn::eNullObject) << "none active";

    // A Merrow dump writes the active source, so one has to be chosen first. Afterwards the second
    // source is still out of date, because the dump holds the first one's bodies; null is not out
    // of date.
    views().setActiveMerrowSource(first);
    EXPECT_TRUE(views().isMerrowSnapshotOutOfDate(first));
    ASSERT_EQ(views().dumpMerrowToSAB(true), Vorn::eOk);
    EXPECT_FALSE(views().isMerrowSnapshotOutOfDate(first));
    EXPECT_TRUE(views().isMerrowSnapshotOutOfDate(second));
    EXPECT_FALSE(views().isMerrowSnapshotOutOfDate(nullptr));
    ASSERT_EQ(first->setBodies({testbodies::box(0, 0, 0, 2, 2, 2)}), Vorn::eOk);
    EXPECT_TRUE(views().isMerrowSnapshotOutOfDate(first));
    // Changing the bodies makes the source stale but writes nothing, so the manifest is still that
    // of the last dump.
    EXPECT_EQ(textOf(win::toUtf8(views().merrowManifestFilePath().str())),
              "komodel 1\nkind assembly\ngeometry \"Merrow-1-1.brep\" 1\n");
}

// The drawing's sources: one model-space source, a Merrow source per
// design, and the selection sets the model-space source owns; all filed.
TEST_F(BodyDumpTest, ViewSourcesAndTheirSelectionSetsAreTheDrawings) {
    RecordingEventReactor reactor;
    // The reactor is a local object known to the manager by its address, so it is taken out again
    // at the end of the test.
    KoCorvaneEventReactorMgr::setCorvaneEventReactor(&reactor);
    KoDbViewRepInfo info;
    info.setDatabase(&mDb);
    info.setSourceType(KoDbViewRep::kModelSpace);
    KoDbObjectId source, again, merrow, file;
    ASSERT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(info, source), Vorn::eOk);
    // A drawing has one model-space source: asking a second time succeeds and returns the same id.
    ASSERT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(info, again), Vorn::eOk);
    EXPECT_EQ(again, source);
    EXPECT_EQ(KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(&mDb), source);
    info.setSourceType(KoDbViewRep::kMerrow);
    EXPECT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(info, merrow), Vorn::eRefused)
        << "no design named";
    info.setSourceKey(KoString(L"mem://1"));
    ASSERT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(info, merrow), Vorn::eOk);
    // A file source is refused even though a key is set by now.
    info.setSourceType(KoDbViewRep::kFile);
    EXPECT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(info, file), Vorn::eRefused);

    KoDbObjectId set, kept, dropped;
    KoDbObjectIdArray objects;
    objects.append(mB);
    objects.append(mA);
    {
        KoDbObjectPointer<KoDbViewRepModelSpaceSource> open(source, KoDbOpenMode::kForWrite);
        set = open->addSelSet(objects);
        KoDbDatabase other;
        KoDbObjectIdArray foreign;
        // An object of another database cannot be part of a set, and the null id is the sign of
        // that.
        foreign.append(other.layoutDictionaryId());
        EXPECT_TRUE(open->addSelSet(foreign).isNull());
        // With true and an empty list the set keeps its id. With false and the same objects, the
        // second set is given up: the id comes back null and the reactor hears of one erased set.
        kept = open->updateSelSet(set, true, KoDbObjectIdArray());
        dropped = open->updateSelSet(open->addSelSet(objects), false, objects);
    }
    EXPECT_EQ(kept, set);
    EXPECT_TRUE(dropped.isNull());
    EXPECT_EQ(reactor.erasedSelSets.size(), 1u);
    {
        KoDbObjectPointer<KoDbViewRepModelSpaceSource> read(source, KoDbOpenMode::kForRead);
        EXPECT_TRUE(read->addSelSet(objects).isNull()) << "needs the source open for write";
        // Opened for read, the source cannot be changed, so the update that dropped a set above
        // returns this one's id as it was.
        EXPECT_EQ(read->updateSelSet(set, false, objects), set);
    }

    KoDbDatabase reopened(false);
    ASSERT_EQ(KoDbDwgFile::loadImage(reopened, KoDbDwgFile::image(mDb)), Vorn::eOk);
    // Ids belong to one database, so the two drawings are compared by handle, which is kept when a
    // drawing is filed. The same handles are used below to build ids for the reopened drawing.
    EXPECT_EQ(KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(&reopened).handle(),
              source.handle());
    KoDbObjectPointer<KoDbViewRepModelSpaceSource> read(
        KoDbObjectId(&reopened, source.handle()), KoDbOpenMode::kForRead);
    ASSERT_EQ(read.openStatus(), Vorn::eOk);
    // The set that was given up is not filed; the first one is all that comes back.
    ASSERT_EQ(read->selSetIds().length(), 1);
    EXPECT_EQ(read->selSetIds()[0].handle(), set.handle());
    KoDbObjectPointer<KoDbViewRepMerrowSource> design(KoDbObjectId(&reopened, merrow.handle()),
                                                      KoDbOpenMode::kForRead);
    ASSERT_EQ(design.openStatus(), Vorn::eOk);
    EXPECT_EQ(design->path(), KoString(L"mem://1"));
    KoCorvaneEventReactorMgr::setCorvaneEventReactor(nullptr);
}

} // namespace

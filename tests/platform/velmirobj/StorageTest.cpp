/*
 * Checks how a server drawing file is packed into a drawing, survives saving and reopening, and is
 * unpacked again under a generated temporary name. The tests write small files into a scratch
 * folder, pack them, and compare what the database holds or what lands on disk byte for byte. An
 * unpack needs an earlier successful pack, and its target name is made from the database and two
 * flags. The failure cases watch that stored data and existing files stay as they were.
 */
#include "kodb/KoDbDatabase.h"
#include "platform/kodb/ScratchFolder.h"
#include "velmirobj/KoCvBdrStorageUtil.h"
#include "velmirobj/KoDbBdrStorage.h"
#include "velmirobj/testing.h"
#include "win/Paths.h"

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

// The zero in the middle and the values above 0x7F would be damaged if any step on the way treated
// the data as text.
const std::vector<std::uint8_t> kServerDrawing = {'Q', 'V', 'I', 0, 1, 2, 0xFE, 0xFF};

class StoredServerDrawing : public ScratchFolderTest {
protected:
    // Writes the file anew on every call, so a test gets the full contents whatever it did to an
    // earlier one.
    std::string serverFile() {
        std::string name = mRoot / "server.qvi";
        writeFile(name, kServerDrawing);
        return name;
    }
    KoDbDatabase db;
};

TEST_F(StoredServerDrawing, PackSaveReopenUnpackGivesBackTheBytes) {
    db.setFileName(path("house.kdwg"));
    EXPECT_FALSE(KoDbBdrStorage::hasBdrStorage(&db));
    ASSERT_EQ(KoCvBdrStorageUtil::pack(&db, KoString::fromUtf8(serverFile())), Vorn::eOk);
    EXPECT_TRUE(KoDbBdrStorage::hasBdrStorage(&db));
    ASSERT_EQ(db.saveAs(path("house.kdwg")), Vorn::eOk);

    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("house.kdwg")), Vorn::eOk);
    ASSERT_TRUE(KoDbBdrStorage::hasBdrStorage(&reopened));
    // The first flag asks for a unique name and is off here, so the same database gives the same
    // name each time.
    KoString unpacked = KoCvBdrStorageUtil::bdrFileName(&reopened, false, true);
    ASSERT_EQ(KoCvBdrStorageUtil::unpack(&reopened, unpacked), Vorn::eOk);
    EXPECT_EQ(readFile(unpacked.toUtf8()), kServerDrawing);
    struct stat info {};
    ASSERT_EQ(stat(unpacked.toUtf8().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits. 0600 lets only the owner read
    // and write, since the file lies in a temporary folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    KoDbBdrStorage::clearRootStorageFromDb(&reopened, false);
    EXPECT_FALSE(KoDbBdrStorage::hasBdrStorage(&reopened));
}

TEST_F(StoredServerDrawing, FileNamesArePrivateDistinctAndSafe) {
    // The name has parent folders, a space and a semicolon in it, and none of these may come
    // through into the generated file name.
    db.setFileName(L"../../etc/a b;rm.kdwg");
    std::set<std::wstring> names;
    // Each combination of flags has to lead to a name of its own, which the set proves by ending
    // up with three entries.
    for (auto [unique, stored] : {std::pair{false, true}, {true, true}, {true, false}}) {
        KoString name = KoCvBdrStorageUtil::bdrFileName(&db, unique, stored);
        ASSERT_FALSE(name.isEmpty());
        std::filesystem::path file(name.toUtf8());
        // parent_path() drops the last separator while the temporary folder's name ends with one,
        // so it is added before comparing.
        EXPECT_EQ(file.parent_path().string() + "/", win::userTempFolder());
        EXPECT_EQ(file.extension(), ".qvi");
        EXPECT_EQ(file.filename().string().find_first_of(" ;/"), std::string::npos);
        names.insert(name.str());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(KoCvBdrStorageUtil::bdrFileName(&db, true, true),
              KoCvBdrStorageUtil::bdrFileName(&db, true, true));
    EXPECT_EQ(KoCvBdrStorageUtil::bdrFileName(&db, false, true),
              KoCvBdrStorageUtil::bdrFileName(&db, false, true));
    // Both databases carry the same file name, yet their names must differ. Two open copies of one
    // drawing would otherwise unpack over each other.
    KoDbDatabase other;
    other.setFileName(db.fileName());
    EXPECT_NE(KoCvBdrStorageUtil::bdrFileName(&other, false, true),
              KoCvBdrStorageUtil::bdrFileName(&db, false, true));
    EXPECT_TRUE(KoCvBdrStorageUtil::bdrFileName(nullptr, false, true).isEmpty());
}

TEST_F(StoredServerDrawing, FailuresAnswerStatusesAndKeepTheStoredData) {
    KoString target = KoCvBdrStorageUtil::bdrFileName(&db, false, true);
    EXPECT_EQ(KoCvBdrStorageUtil::unpack(&db, target), Vorn::eInvalidId) << "nothing stored";
    EXPECT_EQ(KoCvBdrStorageUtil::pack(&db, KoString::fromUtf8((mRoot / "missing.qvi").string())),
              Vorn::eOpenFailed);
    EXPECT_EQ(KoCvBdrStorageUtil::pack(nullptr, target), Vorn::eNullDatabase);
    EXPECT_EQ(KoCvBdrStorageUtil::pack(&db, KoString()), Vorn::eRefused);
    // The failed packs above must not leave an empty or partial storage behind.
    EXPECT_FALSE(KoDbBdrStorage::hasBdrStorage(&db));

    ASSERT_EQ(KoCvBdrStorageUtil::pack(&db, KoString::fromUtf8(serverFile())), Vorn::eOk);
    // Different contents from what is stored, so that the comparison below can tell the old data
    // from the new.
    writeFile(mRoot / "changed.qvi", {42});
    kotest::setPackFails(true);
    EXPECT_EQ(KoCvBdrStorageUtil::pack(&db, KoString::fromUtf8((mRoot / "changed.qvi").string())),
              Vorn::eGeneralFailure);
    // The failed pack must leave the earlier bytes in place, so replacing may not begin by
    // discarding what is stored.
    EXPECT_EQ(*db.storedData(KoDbBdrStorage::kStorageName), kServerDrawing);

    kotest::failNextUnpacks(1);
    EXPECT_EQ(KoCvBdrStorageUtil::unpack(&db, target), Vorn::eGeneralFailure);
    // After a failure the target must not exist, since a partial file could be mistaken for a
    // complete drawing.
    EXPECT_FALSE(std::filesystem::exists(target.toUtf8()));
    KoString second = KoCvBdrStorageUtil::bdrFileName(&db, true, true);
    EXPECT_EQ(KoCvBdrStorageUtil::unpack(&db, second), Vorn::eOk) << "only the first fails";
}

TEST_F(StoredServerDrawing, UnpackDoesNotFollowAPlantedLink) {
    ASSERT_EQ(KoCvBdrStorageUtil::pack(&db, KoString::fromUtf8(serverFile())), Vorn::eOk);
    // The name without the unique flag is repeatable, which is why a link can be put there before
    // the file is unpacked.
    KoString target = KoCvBdrStorageUtil::bdrFileName(&db, false, true);
    std::filesystem::path victim = mRoot / "victim";
    writeFile(victim, {1});
    // The first argument is the file the link points to, the second the place of the link, which
    // is where unpack wants to write.
    std::filesystem::create_symlink(victim, target.toUtf8());
    EXPECT_EQ(KoCvBdrStorageUtil::unpack(&db, target), Vorn::eGeneralFailure);
    // The status alone would not do: the contents show that nothing was written through the link
    // before the call gave up.
    EXPECT_EQ(readFile(victim), (std::vector<std::uint8_t>{1}));
}

} // namespace

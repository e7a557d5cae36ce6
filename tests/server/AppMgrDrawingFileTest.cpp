// Host documents save their drawing file and open it again with what the
// drawing stores, and a save tells the managers first.

#include "AppMgrServerFixture.h"

namespace {

class AppMgrDrawingFileTest : public PlatformTest {
protected:
    // The name is unique to the process, and no file exists under it until a test writes one, so
    // the first openDocument() starts a new drawing.
    std::filesystem::path mFile = std::filesystem::temp_directory_path() /
                                  ("korv-appmgr-" + std::to_string(::getpid()) + ".dwg");
    void TearDown() override {
        // For a file that was never written remove() just returns false, so a test that saves
        // nothing can end here as well.
        std::filesystem::remove(mFile);
        PlatformTest::TearDown();
    }
};

class SaveRecorder : public KoEditorReactor {
public:
    // Looks at the database and changes it during the notification: the probe must already be
    // there, and the entry added here must still reach the file. The name is copied so that it can
    // be compared after the save.
    void beginSave(KoDbDatabase* database, const wchar_t* fileName) override {
        storedAtBeginSave = database->storedData(L"probe") != nullptr;
        savedName = fileName;
        database->setStoredData(L"written-at-begin-save", {1});
    }
    bool storedAtBeginSave = false;
    std::wstring savedName;
};

TEST_F(AppMgrDrawingFileTest, SavedDrawingOpensAgainWithItsStoredData) {
    SaveRecorder recorder;
    koedEditor()->addReactor(&recorder);
    const std::wstring path = win::fromUtf8(mFile.string());
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* document = documents->openDocument(path.c_str());
    ASSERT_NE(document, nullptr);
    document->database()->setStoredData(L"probe", {4, 5, 6});
    ASSERT_EQ(documents->saveDocument(document), Vorn::eOk);
    EXPECT_TRUE(recorder.storedAtBeginSave);
    EXPECT_EQ(recorder.savedName, path);
    ASSERT_EQ(documents->closeDocument(document), Vorn::eOk);

    // The first document is closed by now, so the data checked below has to come from the file and
    // not from a database still in memory.
    KoApDocument* reopened = documents->openDocument(path.c_str());
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->database()->storedData(L"probe"), nullptr);
    EXPECT_EQ(*reopened->database()->storedData(L"probe"), (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_NE(reopened->database()->storedData(L"written-at-begin-save"), nullptr)
        << "what beginSave stores goes into the file";
    EXPECT_EQ(documents->saveDocument(nullptr), Vorn::eNoDocument);
}

TEST_F(AppMgrDrawingFileTest, DamagedDrawingFileOpensNothing) {
    // A file that exists but cannot be read as a drawing gives null and leaves no document behind,
    // whereas a name without a file gives a new drawing.
    std::ofstream(mFile) << "not a drawing";
    KoApDocManager* documents = koDocManagerPtr();
    EXPECT_EQ(documents->openDocument(win::fromUtf8(mFile.string()).c_str()), nullptr);
    EXPECT_EQ(documents->documentCount(), 0);
    EXPECT_NE(documents->openDocument(L"never-saved.dwg"), nullptr) << "a new drawing";
}

} // namespace

// The steps around opening and saving a drawing's server document: documents
// of older versions pass the upgrade, a drawing with a model-space view source
// gets its model-space view manager, and a save records the views' dirty state.

#include "ServerDrawingFixture.h"

#include "modelserver/testing.h"
#include "velmirobj/KoCvBdrStorageUtil.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"
#include "win/Checksum.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::uint32_t readU32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Rewrites the version field of a server document file in place: the file is
// "KBDR", a stream count, then streams of (name, size, bytes), then the FNV-1a
// checksum of every byte before it; the "Document" stream starts with the
// document's name and then its version.
void setDocumentFileVersion(const std::filesystem::path& path, std::int32_t version) {
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), 8u);
    ASSERT_EQ(std::string(bytes.data(), 4), "KBDR");
    std::size_t at = 8;
    const std::u16string documentStream = u"Document";
    for (std::uint32_t stream = 0; stream < readU32(bytes, 4); ++stream) {
        const std::uint32_t nameUnits = readU32(bytes, at);
        std::u16string name(nameUnits, u'\0');
        std::memcpy(name.data(), bytes.data() + at + 4, nameUnits * 2);
        at += 4 + nameUnits * 2;
        const std::uint32_t size = readU32(bytes, at);
        at += 4;
        if (name == documentStream) {
            const std::size_t versionAt = at + 4 + readU32(bytes, at) * 2;
            ASSERT_LE(versionAt + 4, at + size);
            std::memcpy(bytes.data() + versionAt, &version, sizeof version);
            const std::uint32_t sum =
                win::fnv1a(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
            std::memcpy(bytes.data() + bytes.size() - 4, &sum, sizeof sum);
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
        at += size;
    }
    FAIL() << "no document stream in " << path;
}

class BdrWrapperOpenSaveStepsTest : public ServerDrawingTest {
protected:
    void TearDown() override {
        ServerDrawingTest::TearDown();
        kotest::resetModelSpaceViewSources();
        kotest::resetModelSpaceViewMgrs();
    }

    // A drawing whose server document, with one sheet, is stored in it; the
    // wrapper's document is closed again, so the next open unpacks the stored one.
    KoCvBdrWrapper* drawingWithStoredDocument(std::int32_t version = 0) {
        KoApDocument* document = openDrawing();
        KoCvBdrWrapper* wrapper = serverDrawing(document);
        EXPECT_NE(wrapper->drawingDocumentId(), 0u);
        {
            KoCvServerTransaction scope(KoCvServerTransaction::kAll, wrapper);
            mSheet = addSheet(scope, *wrapper, layout(document, L"Layout1"));
        }
        EXPECT_EQ(wrapper->save(nullptr), KoCv::eOk);
        EXPECT_FALSE(wrapper->isModified()) << "the save went through to the pack";
        if (version != 0) {
            KoString file;
            EXPECT_EQ(drawings().getDrawingDocName(wrapper->drawingDocumentId(), file, nullptr),
                      KoCv::eOk);
            setDocumentFileVersion(win::toUtf8(file.str()), version);
            EXPECT_EQ(KoCvBdrStorageUtil::pack(wrapper->database(), file), Vorn::eOk);
        }
        EXPECT_EQ(wrapper->close(), KoCv::eOk);
        EXPECT_EQ(wrapper->drawingDocumentId(), 0u);
        return wrapper;
    }

    static bool hasViewMgr(KoDbDatabase* database) {
        return KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, false) !=
               nullptr;
    }

    // Whether the server was asked for the document's version.
    static bool versionAsked(std::uint32_t documentId) {
        const std::string call = "dm 85 " + std::to_string(documentId) + " ";
        const auto log = kotest::serverCallLog();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& entry) { return entry.starts_with(call); });
    }

    KoCvDrawingMgr::SheetId mSheet = 0;
};

TEST_F(BdrWrapperOpenSaveStepsTest, DocumentsOfEveryVersionOpenThroughTheUpgradeCheck) {
    struct Case {
        std::int32_t storedVersion; // 0: as the server wrote it
        std::int32_t expected;
    };
    for (const Case& c : {Case{16, 16}, Case{0, 18}}) {
        SCOPED_TRACE(c.storedVersion);
        KoCvBdrWrapper* wrapper = nullptr;
        ASSERT_NO_FATAL_FAILURE(wrapper = drawingWithStoredDocument(c.storedVersion));

        EXPECT_EQ(wrapper->open(nullptr, wrapper->database()), KoCv::eOk);
        const std::uint32_t documentId = wrapper->drawingDocumentId();
        ASSERT_NE(documentId, 0u);
        EXPECT_TRUE(versionAsked(documentId)) << "the open read the document's version";
        std::int32_t version = 0;
        EXPECT_EQ(drawings().getDrawingDocVersion(documentId, version, nullptr), KoCv::eOk);
        EXPECT_EQ(version, c.expected);
        EXPECT_TRUE(hasSheet(*wrapper, mSheet)) << "the upgraded document kept its sheet";
        EXPECT_TRUE(KoCv::errorStack().empty());
        EXPECT_EQ(wrapper->close(), KoCv::eOk);
    }
}

TEST_F(BdrWrapperOpenSaveStepsTest, ModelSpaceViewManagerMadeAtOpenOnlyWithASource) {
    for (const bool withSource : {true, false}) {
        SCOPED_TRACE(withSource);
        KoCvBdrWrapper* wrapper = drawingWithStoredDocument();
        KoDbDatabase* database = wrapper->database();
        ASSERT_FALSE(hasViewMgr(database));
        if (withSource)
            kotest::setModelSpaceViewSourceId(database, KoDbObjectId(database, KoDbHandle(0x4d)));

        EXPECT_EQ(wrapper->open(nullptr, database), KoCv::eOk);
        ASSERT_NE(wrapper->drawingDocumentId(), 0u);
        EXPECT_EQ(hasViewMgr(database), withSource);
        if (const auto* made =
                KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, false)) {
            EXPECT_TRUE(made->key().isEmpty());
        }

        EXPECT_EQ(wrapper->close(), KoCv::eOk);
        EXPECT_FALSE(hasViewMgr(database));
    }
}

TEST_F(BdrWrapperOpenSaveStepsTest, SourceWithoutStoredDocumentMakesNoManager) {
    KoApDocument* document = openDrawing();
    KoDbDatabase* database = document->database();
    kotest::setModelSpaceViewSourceId(database, KoDbObjectId(database, KoDbHandle(0x4d)));
    KoCvBdrWrapper* wrapper = manager().bdrWrapper(database, true, false);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->open(nullptr, database), KoCv::eOk);
    EXPECT_EQ(wrapper->drawingDocumentId(), 0u);
    EXPECT_FALSE(hasViewMgr(database));
}

} // namespace

// The steps around opening and saving a drawing's server document: documents
// of older versions pass the upgrade, a drawing with a model-space view source
// gets its model-space view manager, and a save records the views' dirty state.

#include "ServerDocumentFileVersion.h"
#include "ServerDrawingFixture.h"

#include "modelserver/testing.h"
#include "velmirobj/KoCvBdrStorageUtil.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"

#include <algorithm>

namespace {

class BdrWrapperOpenSaveStepsTest : public ServerDrawingTest {
protected:
    void TearDown() override {
        ServerDrawingTest::TearDown();
        kotest::resetModelSpaceViewMgrs();
    }

    // A drawing whose server document, with one sheet, is stored in it; the
    // wrapper's document is closed again, so the next open unpacks the stored one.
    KoCvBdrWrapper* drawingWithStoredDocument(std::int32_t version = 0) {
        KoApDocument* document = openDrawing();
        KoCvBdrWrapper* wrapper = serverDrawing(document);
        EXPECT_NE(wrapper->drawingDocumentId(), 0u);
        {
            // The inner block ends the transaction before the save below, so the added sheet is
            // committed by then and the document counts as changed.
            KoCvServerTransaction scope(KoCvServerTransaction::kAll, wrapper);
            mSheet = addSheet(scope, *wrapper, layout(document, L"Layout1"));
        }
        EXPECT_EQ(wrapper->save(nullptr), KoCv::eOk);
        EXPECT_FALSE(wrapper->isModified()) << "the save went through to the pack";
        // The save has already stored a pack at the server's own version. To store an older one,
        // the file on disk is stamped and packed into the drawing again. This has to come before
        // the close, because the file name is asked for by document id and the id is 0 afterwards.
        if (version != 0) {
            KoString file;
            EXPECT_EQ(drawings().getDrawingDocName(wrapper->drawingDocumentId(), file, nullptr),
                      KoCv::eOk);
            serverdocument::setDocumentFileVersion(win::toUtf8(file.str()), version);
            EXPECT_EQ(KoCvBdrStorageUtil::pack(wrapper->database(), file), Vorn::eOk);
        }
        EXPECT_EQ(wrapper->close(), KoCv::eOk);
        EXPECT_EQ(wrapper->drawingDocumentId(), 0u);
        return wrapper;
    }

    // The drawing's model-space view source, as the first view of its model
    // space makes it.
    static void giveModelSpaceSource(KoDbDatabase* database) {
        KoDbViewRepInfo info;
        info.setDatabase(database);
        info.setSourceType(KoDbViewRep::kModelSpace);
        KoDbObjectId source;
        ASSERT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(info, source), Vorn::eOk);
        // The source must also be found from the database alone, not just through the id that the
        // creation handed back.
        ASSERT_EQ(KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(database), source);
    }

    static bool hasViewMgr(KoDbDatabase* database) {
        return KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, false) !=
               nullptr;
    }

    // Whether the server was asked for the document's version.
    static bool versionAsked(std::uint32_t documentId) {
        // The trailing space ends the id: for document 1 the prefix "dm 85 1 " does not match an
        // entry that starts with "dm 85 12 ".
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
    // A document stamped 16 still reports 16 after the open, so the upgrade leaves the version
    // number as it was. With 0 nothing is stamped and the server's own 18 comes back.
    for (const Case& c : {Case{16, 16}, Case{0, 18}}) {
        SCOPED_TRACE(c.storedVersion);
        KoCvBdrWrapper* wrapper = nullptr;
        // A fatal failure in a called function only leaves that function, so without this wrapper
        // the test would go on with a null or half-prepared drawing.
        ASSERT_NO_FATAL_FAILURE(wrapper = drawingWithStoredDocument(c.storedVersion));

        EXPECT_EQ(wrapper->open(nullptr, wrapper->database()), KoCv::eOk);
        const std::uint32_t documentId = wrapper->drawingDocumentId();
        ASSERT_NE(documentId, 0u);
        // This has to stand before the direct version query below, which asks the server the same
        // thing and would satisfy the check by itself.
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
        // The helper has opened and closed the drawing once without a source, so a manager found
        // after the next open can only come from that open.
        ASSERT_FALSE(hasViewMgr(database));
        if (withSource)
            giveModelSpaceSource(database);

        EXPECT_EQ(wrapper->open(nullptr, database), KoCv::eOk);
        ASSERT_NE(wrapper->drawingDocumentId(), 0u);
        EXPECT_EQ(hasViewMgr(database), withSource);
        // Again a lookup that makes nothing. In the round without a source it gives null and the
        // key check is skipped.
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
    giveModelSpaceSource(database);
    // The wrapper is made without a server document, and nothing was ever saved into this drawing.
    // The open still answers eOk, but the id stays 0 and the source alone brings no manager.
    KoCvBdrWrapper* wrapper = manager().bdrWrapper(database, true, false);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->open(nullptr, database), KoCv::eOk);
    EXPECT_EQ(wrapper->drawingDocumentId(), 0u);
    EXPECT_FALSE(hasViewMgr(database));
}

} // namespace

// A host drawing keeps its server drawing document across save, close and
// open, and across a server that died while the drawing was open.

#include "ServerDrawingFixture.h"

#include "velmirobj/KoDbBdrStorage.h"

namespace {

using SheetId = KoCvDrawingMgr::SheetId;
using ViewIds = KoCvDrawingMgr::ViewIds;

// What a server document holds: its sheets with their names and views, and
// its active sheet.
struct DocumentContent {
    std::vector<std::pair<KoString, ViewIds>> sheets;
    SheetId active = 0;
    bool operator==(const DocumentContent&) const = default;
};

// Reads the content back from the server by sheet id. Ids handed out before a save are used again
// after a reopen, so a match also shows that the stored document kept them. A failed query is
// reported without stopping the read.
DocumentContent contentOf(const KoCvBdrWrapper& wrapper, const std::vector<SheetId>& sheets) {
    KoCvDrawingMgr& drawings = KoCvBrkAppMgr::msServerMgr.drawingMgr();
    const auto doc = wrapper.drawingDocumentId();
    DocumentContent content;
    for (const SheetId sheet : sheets) {
        // The references lead into the vector, so the server's answers land directly in the new
        // entry. The next emplace_back may move the entries, which is why they are bound afresh in
        // each round.
        auto& [name, views] = content.sheets.emplace_back();
        EXPECT_EQ(drawings.getSheetName(doc, sheet, name, nullptr), KoCv::eOk);
        EXPECT_EQ(drawings.getDrawingViews(doc, sheet, views, nullptr), KoCv::eOk);
    }
    EXPECT_EQ(drawings.getActiveSheetId(doc, content.active, nullptr), KoCv::eOk);
    return content;
}

class ServerDrawingFileTest : public ServerDrawingTest {
protected:
    // Sheets for Layout1 and a new Layout2, committed as one server transaction.
    std::vector<SheetId> changeDrawing(KoApDocument* document, KoCvBdrWrapper& wrapper) {
        // addSheet starts the transaction through this scope, so the second sheet can be created
        // by a plain call. The scope has to live until both sheets exist.
        KoCvServerTransaction scope(KoCvServerTransaction::kAll, &wrapper);
        const SheetId first = addSheet(scope, wrapper, layout(document, L"Layout1"));
        KoDbObjectId added, block;
        EXPECT_EQ(kodbLayoutManager()->createLayout(L"Layout2", added, block, document->database()),
                  Vorn::eOk);
        SheetId second = 0;
        EXPECT_EQ(drawings().createSheet(wrapper.drawingDocumentId(), added, second, nullptr),
                  KoCv::eOk);
        return {first, second};
    }

    // Saves, closes and opens the drawing again; answers the reopened one.
    KoApDocument* saveAndReopen(KoApDocument* document) {
        // Saving comes first because the reopen reads the file back. Once closeDocument has run,
        // the pointer passed in and a wrapper taken from it must not be used; callers go on with
        // the returned document.
        EXPECT_EQ(koDocManagerPtr()->saveDocument(document), Vorn::eOk);
        EXPECT_EQ(koDocManagerPtr()->closeDocument(document), Vorn::eOk);
        return openDrawing();
    }
};

TEST_F(ServerDrawingFileTest, SavedDrawingOpensAgainWithItsServerDocument) {
    KoApDocument* document = openDrawing();
    KoCvBdrWrapper* wrapper = serverDrawing(document);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    const auto sheets = changeDrawing(document, *wrapper);
    const DocumentContent before = contentOf(*wrapper, sheets);
    // Guards the later comparison: without a named second sheet here, two equally empty contents
    // would also match.
    ASSERT_EQ(before.sheets[1].first, KoString(L"Layout2"));
    EXPECT_TRUE(wrapper->isModified());
    const auto oldDocument = wrapper->drawingDocumentId();

    KoApDocument* reopened = saveAndReopen(document);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(KoDbBdrStorage::hasBdrStorage(reopened->database()));
    // The lookup passes false where serverDrawing passes true to have a document made, so what is
    // found here came from the open itself.
    KoCvBdrWrapper* again = manager().bdrWrapper(reopened->database(), false, false);
    ASSERT_NE(again, nullptr) << "the open made the wrapper";
    ASSERT_NE(again->drawingDocumentId(), 0u);
    EXPECT_NE(again->drawingDocumentId(), oldDocument) << "closing let the old document go";
    EXPECT_EQ(contentOf(*again, sheets), before);
    EXPECT_FALSE(again->isModified());
    EXPECT_TRUE(KoCv::errorStack().empty());
}

// Nothing changed since the open: the save packs nothing new and the file
// still carries the document.
TEST_F(ServerDrawingFileTest, UnchangedDrawingSavedAgainKeepsItsServerDocument) {
    KoApDocument* document = openDrawing();
    const auto sheets = changeDrawing(document, *serverDrawing(document));
    // The inner round trip writes the changed drawing; the outer one saves the reopened drawing
    // with no edits in between, which is the save under test.
    KoApDocument* reopened = saveAndReopen(saveAndReopen(document));
    ASSERT_NE(reopened, nullptr);
    KoCvBdrWrapper* again = manager().bdrWrapper(reopened->database(), false, false);
    ASSERT_NE(again->drawingDocumentId(), 0u);
    EXPECT_EQ(contentOf(*again, sheets).sheets[0].first, KoString(L"Layout1"));
}

TEST_F(ServerDrawingFileTest, ReconnectGivesTheOpenDrawingALiveDocumentFromItsFile) {
    KoApDocument* document = openDrawing();
    const auto sheets = changeDrawing(document, *serverDrawing(document));
    KoApDocument* reopened = saveAndReopen(document);
    KoCvBdrWrapper* wrapper = manager().bdrWrapper(reopened->database(), false, false);
    const DocumentContent before = contentOf(*wrapper, sheets);

    killServer();
    // The wrapper still exists at this point, but its document died with the server, so the
    // manager has to answer false before it reconnects.
    EXPECT_FALSE(manager().hasCorvaneDocumentOpened(reopened->database()));
    ASSERT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    // Reconnecting must refill the existing wrapper and not replace it, so the pointer taken
    // before the server died stays good.
    ASSERT_EQ(manager().bdrWrapper(reopened->database(), false, false), wrapper);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    EXPECT_TRUE(wrapper->isDocumentOpen());
    EXPECT_EQ(contentOf(*wrapper, sheets), before) << "the new server read the stored document";
    EXPECT_TRUE(manager().hasCorvaneDocumentOpened(reopened->database()));
}

TEST_F(ServerDrawingFileTest, ReconnectOfANeverSavedDrawingGivesItANewLiveDocument) {
    KoApDocument* document = openDrawing();
    KoCvBdrWrapper* wrapper = serverDrawing(document);
    // The drawing is not saved after this, so there is no stored server document to read back. The
    // checks below ask for a usable new document and do not look for the two sheets.
    changeDrawing(document, *wrapper);
    killServer();
    ASSERT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    EXPECT_EQ(wrapper->undoCount(), 0u) << "the dead server's transactions are gone";
    KoString name;
    EXPECT_EQ(drawings().getDrawingDocName(wrapper->drawingDocumentId(), name, nullptr), KoCv::eOk)
        << "the id belongs to the new server";
}

TEST_F(ServerDrawingFileTest, FailedReconnectLeavesTheDrawingWithoutADocument) {
    KoApDocument* document = openDrawing();
    serverDrawing(document);
    killServer();
    // Bin holds a symbolic link to the server program, so this removes the link and leaves the
    // program itself. makeServerInstall creates the link again for the next test.
    std::filesystem::remove(mInstall / "Bin" / "KoBkServerHost");
    EXPECT_EQ(manager().checkConnectBriskenStatus(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_FALSE(manager().bdrWrapper(document->database(), false, false)->isDocumentOpen());
    EXPECT_FALSE(manager().hasCorvaneDocumentOpened(nullptr));
}

} // namespace

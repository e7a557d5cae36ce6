// The model-server client's scopes as the layers below it hold them through
// the back end: a server transaction on the wrapper the application manager
// answers, the server's own mode and the drawing-view server's activation
// context, each undone when the scope ends.

#include "ServerDrawingFixture.h"

#include "requests/IKoCvRequestBackEnd.h"
#include "shell/IKoCvBackEnd.h"
#include "win/ActCtx.h"

namespace {

class BackEndScopesTest : public ServerDrawingTest {
protected:
    void SetUp() override {
        ServerDrawingTest::SetUp();
        mDocument = openDrawing();
        ASSERT_NE(mDocument, nullptr);
        mWrapper = IKoCvBackEnd::get().appMgr().bdrWrapper(mDocument->database(), true, true);
        ASSERT_NE(mWrapper, nullptr);
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
    }

    // A sheet made inside a transaction held through the request layer's
    // interface, which commits or aborts as its flags say when it ends.
    KoCvDrawingMgr::SheetId addSheetInScope(std::uint32_t flagsAtTheEnd) {
        KoCvDrawingMgr::SheetId sheet = 0;
        auto scope =
            IKoCvRequestBackEnd::get().serverTransaction(IKoCvServerTransaction::kAll, mWrapper);
        EXPECT_EQ(scope->start(CString(L"Add sheet"), mWrapper), S_OK);
        EXPECT_NE(scope->transactionId(), KoCvServerTransaction::kNoTransaction);
        EXPECT_EQ(drawings().createSheet(mWrapper->drawingDocumentId(),
                                         layout(mDocument, L"Layout1"), sheet, nullptr),
                  KoCv::eOk);
        scope->setFlags(flagsAtTheEnd);
        return sheet;
    }

    KoApDocument* mDocument = nullptr;
    IKoCvBdrWrapper* mWrapper = nullptr;
};

TEST_F(BackEndScopesTest, AServerTransactionCommitsOrAbortsOnTheWrappersDocument) {
    const KoCvDrawingMgr::SheetId kept = addSheetInScope(IKoCvServerTransaction::kAll);
    EXPECT_TRUE(hasSheet(*serverDrawing(mDocument), kept));
    EXPECT_EQ(mWrapper->transactionCount(), 1u) << "one undo entry at the outermost commit";

    const KoCvDrawingMgr::SheetId dropped = addSheetInScope(0);
    EXPECT_FALSE(hasSheet(*serverDrawing(mDocument), dropped));
    EXPECT_EQ(mWrapper->transactionCount(), 1u);
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
}

TEST_F(BackEndScopesTest, TheServerModeComesBackWhenTheScopeEnds) {
    BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient();
    for (const bool before : {false, true}) {
        ASSERT_EQ(client->setServerMode(before, nullptr), S_OK);
        bool mode = !before;
        {
            const auto scope = IKoCvBackEnd::get().serverModeGuard();
            ASSERT_EQ(client->getServerMode(&mode, nullptr), S_OK);
            EXPECT_TRUE(mode);
        }
        ASSERT_EQ(client->getServerMode(&mode, nullptr), S_OK);
        EXPECT_EQ(mode, before);
    }
}

TEST_F(BackEndScopesTest, TheDrawingViewServersContextIsActiveWhileTheScopeLasts) {
    KoString manifest;
    ASSERT_EQ(IKoCvBackEnd::get().dlKoViewServerManifestPath(manifest), KoCv::eOk);
    const std::size_t active = kotest::activeActCtxSources().size();
    {
        const auto scope = IKoCvRequestBackEnd::get().actCtxGuard(manifest);
        EXPECT_EQ(kotest::activeActCtxSources().size(), active + 1);
    }
    EXPECT_EQ(kotest::activeActCtxSources().size(), active);
}

} // namespace

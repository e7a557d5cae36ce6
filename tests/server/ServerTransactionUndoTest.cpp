// Scoped server transactions on a host drawing's server document: nested
// scopes leave one host undo entry at the outermost commit and none on
// abort, and the host's undo and redo of that entry reach the server.

#include "ServerDrawingFixture.h"

#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbUndoHistory.h"

namespace {

using Flags = KoCvServerTransaction::Flags;

class ServerTransactionUndoTest : public ServerDrawingTest {
protected:
    void SetUp() override {
        ServerDrawingTest::SetUp();
        mDocument = openDrawing();
        ASSERT_NE(mDocument, nullptr);
        mWrapper = serverDrawing(mDocument);
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
        // The drawing's bulletin exists already, and the history starts
        // empty, as for a drawing read from its file.
        KoDbObjectId bulletin;
        ASSERT_FALSE(mWrapper->bulletinId(bulletin, true).isNull());
        history().clear();
        kodbSetDbmod(database(), 0);
    }

    KoDbDatabase* database() const { return mDocument->database(); }
    KoDbUndoHistory& history() const { return database()->undoHistory(); }
    KoDbObjectId layout1() const { return layout(mDocument, L"Layout1"); }

    KoApDocument* mDocument = nullptr;
    KoCvBdrWrapper* mWrapper = nullptr;
};

TEST_F(ServerTransactionUndoTest, NestedScopesLeaveOneUndoEntryAtTheOutermostCommit) {
    const std::size_t entries = history().undoEntryCount();
    KoCvDrawingMgr::SheetId sheet = 0;
    {
        KoCvServerTransaction outer(Flags::kAll, mWrapper);
        ASSERT_EQ(outer.start(CString(L"Command"), mWrapper), S_OK);
        {
            KoCvServerTransaction inner(Flags::kAll, mWrapper);
            sheet = addSheet(inner, *mWrapper, layout1());
        }
        EXPECT_EQ(history().undoEntryCount(), entries) << "the inner commit records nothing";
        EXPECT_EQ(mWrapper->transactionCount(), 0u);
    }
    EXPECT_EQ(history().undoEntryCount(), entries + 1);
    EXPECT_EQ(mWrapper->transactionCount(), 1u);
    EXPECT_EQ(mWrapper->undoCount(), 1u);
    EXPECT_TRUE(mWrapper->isModified());
    EXPECT_TRUE(hasSheet(*mWrapper, sheet));
    EXPECT_EQ(kodbGetDbmod(database()), 0) << "the undo entry does not modify the drawing";
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
}

TEST_F(ServerTransactionUndoTest, AbortedScopesRecordNothingAndTakeTheChangeBack) {
    const std::size_t entries = history().undoEntryCount();
    KoCvDrawingMgr::SheetId sheet = 0;
    {
        KoCvServerTransaction outer(0, mWrapper);
        ASSERT_EQ(outer.start(CString(L"Command"), mWrapper), S_OK);
        KoCvServerTransaction inner(Flags::kAll, mWrapper);
        sheet = addSheet(inner, *mWrapper, layout1());
    }
    EXPECT_EQ(history().undoEntryCount(), entries);
    EXPECT_EQ(mWrapper->transactionCount(), 0u);
    EXPECT_FALSE(mWrapper->isModified());
    EXPECT_FALSE(hasSheet(*mWrapper, sheet)) << "the server took the sheet back";
    EXPECT_EQ(kodbGetDbmod(database()), 0);
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
}

TEST_F(ServerTransactionUndoTest, HostUndoAndRedoOfTheEntryReachTheServer) {
    KoCvDrawingMgr::SheetId sheet = 0;
    {
        KoCvServerTransaction scope(Flags::kAll, mWrapper);
        sheet = addSheet(scope, *mWrapper, layout1());
    }
    struct Step {
        bool undo;
        std::uint32_t undos, redos;
        bool sheetThere, modified;
    };
    const Step steps[] = {
        {true, 0, 1, false, false},
        {false, 1, 0, true, true},
        {true, 0, 1, false, false},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.undo ? history().undo() : history().redo(), Vorn::eOk);
        EXPECT_EQ(mWrapper->undoCount(), step.undos);
        EXPECT_EQ(mWrapper->redoCount(), step.redos);
        EXPECT_EQ(hasSheet(*mWrapper, sheet), step.sheetThere);
        EXPECT_EQ(mWrapper->isModified(), step.modified);
    }
    EXPECT_EQ(mUndoReactor.results, (std::vector<KoCv::ErrorStatus>(3, KoCv::eOk)));

    // Nothing left to undo: the host refuses and no counter moves.
    EXPECT_EQ(history().undo(), Vorn::eRefused);
    EXPECT_EQ(mWrapper->undoCount(), 0u);
    EXPECT_EQ(mWrapper->redoCount(), 1u);
}

// The server lost its undo (its transactions were cleared): the host's undo
// of the entry is reported as the server's failure, not passed as done.
TEST_F(ServerTransactionUndoTest, UndoTheServerCannotDoIsReportedAsItsFailure) {
    {
        KoCvServerTransaction scope(Flags::kAll, mWrapper);
        addSheet(scope, *mWrapper, layout1());
    }
    ASSERT_EQ(drawings().clearAllTransactions(nullptr), KoCv::eOk);
    ASSERT_EQ(history().undo(), Vorn::eOk);
    EXPECT_EQ(mUndoReactor.results, (std::vector<KoCv::ErrorStatus>{KoCv::eUndoRedoFailed}));
    EXPECT_TRUE(hasRecord(KoCv::eUndoRedoFailed, "BrkAppMgr", 2014));
}

} // namespace

// Server steps that fail under a scoped transaction, a host undo or a save:
// nothing is passed as done that the server did not do, no undo entry is
// recorded for a change the server did not keep, and a wrapper's count of
// open scopes never outlives it.

#include "ServerDrawingFixture.h"

#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbUndoHistory.h"
#include "velmirobj/KoDbBdrStorage.h"
#include "velmirobj/testing.h"

#include <algorithm>
#include <optional>

namespace {

using Flags = KoCvServerTransaction::Flags;
using kotest::ServerAction;
using kotest::ServerInterface;

// A host drawing with its server document, on a server whose method at the
// position fails at its first call.
template <int Position>
class FailingAt : public ServerDrawingTest {
protected:
    void SetUp() override {
        ServerDrawingTest::SetUp();
        // Faults reach only the servers started after them.
        manager().uninitialize();
        kotest::setServerFaults(
            {{ServerInterface::drawingManager, Position, 1, ServerAction::fail}});
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        mDocument = openDrawing();
        ASSERT_NE(mDocument, nullptr);
        mWrapper = serverDrawing(mDocument);
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
        KoDbObjectId bulletin;
        ASSERT_FALSE(mWrapper->bulletinId(bulletin, true).isNull());
        history().clear();
        KoCv::errorStack().clear();
    }

    KoDbUndoHistory& history() const { return mDocument->database()->undoHistory(); }
    KoDbObjectId layout1() const { return layout(mDocument, L"Layout1"); }

    // One committed outermost scope: one host undo entry, the counters at 1.
    void commitOneChange() {
        KoCvServerTransaction scope(Flags::kAll, mWrapper);
        addSheet(scope, *mWrapper, layout1());
    }

    // Calls of the server method at the position in the call log.
    static std::size_t callsOf(int position) {
        const std::string prefix = "dm " + std::to_string(position) + " ";
        const auto log = kotest::serverCallLog();
        return static_cast<std::size_t>(std::count_if(
            log.begin(), log.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }

    KoApDocument* mDocument = nullptr;
    KoCvBdrWrapper* mWrapper = nullptr;
};

constexpr int kStartTransaction = 94;
constexpr int kAbortTransaction = 95;
constexpr int kEndTransaction = 96;
constexpr int kProcessUndoRedo = 109;
constexpr int kClearAllTransactions = 110;

using StartRefused = FailingAt<kStartTransaction>;
using EndFails = FailingAt<kEndTransaction>;
using AbortFails = FailingAt<kAbortTransaction>;
using UndoFails = FailingAt<kProcessUndoRedo>;
using ClearFails = FailingAt<kClearAllTransactions>;
using NothingFails = FailingAt<0>;

// The server's refusal is positive as a status; passed on as it is, it would
// read as success to the callers that test the sign.
TEST_F(StartRefused, IsAFailureAndCountsNothing) {
    {
        KoCvServerTransaction scope(Flags::kAll, mWrapper);
        const HRESULT started = scope.start(CString(L"Command"), mWrapper);
        EXPECT_TRUE(FAILED(started)) << std::hex << started;
        EXPECT_EQ(scope.transactionId(), KoCvServerTransaction::kNoTransaction);
        EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
    }
    EXPECT_EQ(callsOf(kEndTransaction), 0u) << "a scope that holds nothing ends nothing";
    EXPECT_EQ(history().undoEntryCount(), 0u);
    EXPECT_EQ(mWrapper->transactionCount(), 0u);
}

// The change the server did not end is no change the host can undo.
TEST_F(EndFails, RecordsNoUndoEntryAndIsReported) {
    KoCvServerTransaction scope(Flags::kAll, mWrapper);
    ASSERT_EQ(scope.start(CString(L"Command"), mWrapper), S_OK);
    EXPECT_EQ(scope.commit(), E_FAIL);
    EXPECT_EQ(history().undoEntryCount(), 0u);
    EXPECT_EQ(mWrapper->transactionCount(), 0u);
    EXPECT_EQ(mWrapper->undoCount(), 0u);
    EXPECT_FALSE(mWrapper->isModified());
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
    EXPECT_TRUE(hasRecord(KoCv::ErrorStatus{81}, "BrkAppMgr", 1401));
}

TEST_F(AbortFails, IsReportedAndEndsTheScope) {
    {
        KoCvServerTransaction scope(0, mWrapper);
        ASSERT_EQ(scope.start(CString(L"Command"), mWrapper), S_OK);
        EXPECT_EQ(scope.abort(), E_FAIL);
        EXPECT_TRUE(hasRecord(KoCv::ErrorStatus{81}, "BrkAppMgr", 1389));
        EXPECT_EQ(scope.abort(), E_NOINTERFACE) << "nothing is open any more";
        EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
    }
    EXPECT_EQ(history().undoEntryCount(), 0u);
}

// The counters count what the server can undo: an undo it could not do
// leaves them, and the host's change stays counted as unsaved.
TEST_F(UndoFails, LeavesTheCounters) {
    commitOneChange();
    ASSERT_EQ(mWrapper->undoCount(), 1u);
    ASSERT_EQ(history().undo(), Vorn::eOk);
    EXPECT_EQ(mUndoReactor.results, (std::vector<KoCv::ErrorStatus>{KoCv::eUndoRedoFailed}));
    EXPECT_EQ(mWrapper->undoCount(), 1u);
    EXPECT_EQ(mWrapper->redoCount(), 0u);
    EXPECT_EQ(mWrapper->transactionCount(), 1u);
    EXPECT_TRUE(mWrapper->isModified());
}

TEST_F(ClearFails, LeavesTheCounters) {
    commitOneChange();
    EXPECT_EQ(manager().clearAllTransactions(), KoCv::ErrorStatus{83});
    EXPECT_TRUE(hasRecord(KoCv::ErrorStatus{83}, "BrkAppMgr", 2037));
    EXPECT_EQ(mWrapper->undoCount(), 1u);
    EXPECT_EQ(manager().clearAllTransactions(), KoCv::eOk);
    EXPECT_EQ(mWrapper->undoCount(), 0u) << "a clear that succeeded resets them";
}

// A wrapper made where a destroyed one lay starts with no open scope, and a
// scope left open on the destroyed one never reaches the new one's document.
TEST_F(NothingFails, TheNestingCountGoesWithTheWrapper) {
    std::optional<KoCvBdrWrapper> slot;
    slot.emplace(manager(), mDocument->database());
    ASSERT_EQ(slot->createNewDocument(), KoCv::eOk);
    KoCvBdrWrapper* const address = &*slot;
    std::optional<KoCvServerTransaction> leftOpen;
    leftOpen.emplace(Flags::kAll, address);
    ASSERT_EQ(leftOpen->start(CString(L"Command"), address), S_OK);
    ASSERT_EQ(KoCvServerTransaction::msNestingCounts.count(address), 1u);

    slot.reset();
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
    slot.emplace(manager(), mDocument->database());
    ASSERT_EQ(&*slot, address);
    ASSERT_EQ(slot->createNewDocument(), KoCv::eOk);
    EXPECT_EQ(KoCvServerTransaction::msNestingCounts.count(address), 0u);

    KoCvServerTransaction fresh(Flags::kAll, address);
    ASSERT_EQ(fresh.start(CString(L"Next"), address), S_OK);
    const std::size_t ends = callsOf(kEndTransaction);
    leftOpen.reset();
    EXPECT_EQ(callsOf(kEndTransaction), ends) << "nothing was ended on the new document";
    EXPECT_EQ(KoCvServerTransaction::msNestingCounts[address], 1u);
    EXPECT_EQ(fresh.commit(), S_OK);
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
}

} // namespace

namespace {

// The server that held the transactions has gone: they ended with it, and
// the next server's documents are not theirs.
TEST_F(NothingFails, ScopesOpenOnALostDocumentEndWithIt) {
    KoCvServerTransaction scope(Flags::kAll, mWrapper);
    ASSERT_EQ(scope.start(CString(L"Command"), mWrapper), S_OK);
    mWrapper->loseDocument();
    EXPECT_TRUE(KoCvServerTransaction::msNestingCounts.empty());
    const std::size_t ends = callsOf(kEndTransaction);
    EXPECT_EQ(scope.commit(), E_FAIL);
    EXPECT_EQ(callsOf(kEndTransaction), ends);
    EXPECT_EQ(history().undoEntryCount(), 0u);
}

// The drawing counts as saved only once its server document is in it: a
// failed pack leaves it modified, so the next save stores it.
TEST_F(NothingFails, ASaveWhosePackFailedStaysModified) {
    commitOneChange();
    KoDbDatabase* database = mDocument->database();
    kotest::setPackFails(true);
    EXPECT_NE(mWrapper->save(nullptr), KoCv::eOk);
    EXPECT_TRUE(mWrapper->isModified());
    EXPECT_FALSE(KoDbBdrStorage::hasBdrStorage(database));
    kotest::setPackFails(false);
    EXPECT_EQ(mWrapper->save(nullptr), KoCv::eOk);
    EXPECT_FALSE(mWrapper->isModified());
    EXPECT_TRUE(KoDbBdrStorage::hasBdrStorage(database));
}

} // namespace

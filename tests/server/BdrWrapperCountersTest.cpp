// The wrapper's transaction, undo and redo counters and what they say about
// the drawing, without a server.

#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "support/PlatformFixture.h"

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbCorvaneBulletin.h"
#include "win/Utf16.h"

#include <string>

namespace {

// 't' a committed transaction, 'u' an undo, 'r' a redo, 's' a save.
void run(KoCvBdrWrapper& wrapper, const std::string& steps) {
    for (char step : steps) {
        if (step == 't')
            wrapper.onTransaction();
        else if (step == 'u')
            wrapper.onUndoRedo(true);
        else if (step == 'r')
            wrapper.onUndoRedo(false);
        else if (step == 's')
            wrapper.markSaved();
    }
}

// The counters and the modified flag expected once the steps have run on a new wrapper.
struct CounterCase {
    const char* steps;
    std::uint32_t transactions, undos, redos;
    bool modified;
};

class BdrWrapperCountersTest : public PlatformTest {};

TEST_F(BdrWrapperCountersTest, CountersFollowTransactionsUndoRedoAndSaves) {
    // Reading the rows as transactions/undos/redos: in "tsu" the transaction gives 1/1/0, the save
    // remembers that state, and the undo gives 0/0/1, which differs from the saved state, so the
    // drawing is modified; the redo in "tsur" returns to it. In "tsut" the new transaction gives
    // 1/1/1: the count is 1 again but stands for another change, so the drawing stays modified
    // until the next save, as in "tsuts". The redo count is not cleared by a new transaction.
    const CounterCase cases[] = {
        {"", 0, 0, 0, false},
        {"tt", 2, 2, 0, true},
        {"tu", 0, 0, 1, false},
        {"tur", 1, 1, 0, true},
        // Nothing to undo or redo: no counter drifts.
        {"u", 0, 0, 0, false},
        {"r", 0, 0, 0, false},
        {"turr", 1, 1, 0, true},
        {"ts", 1, 1, 0, false},
        {"tsu", 0, 0, 1, true},
        {"tsur", 1, 1, 0, false},
        // An undo past the save and a new change: the saved state is gone
        // although the transaction count is back to the saved one.
        {"tsut", 1, 1, 1, true},
        {"tsutur", 1, 1, 1, true},
        {"tsuts", 1, 1, 1, false},
    };
    KoDbDatabase database;
    for (const CounterCase& c : cases) {
        // A new wrapper for each row, so counts never carry over; only the empty database is
        // shared.
        KoCvBdrWrapper wrapper(KoCvBrkAppMgr::msServerMgr, &database);
        run(wrapper, c.steps);
        EXPECT_EQ(wrapper.transactionCount(), c.transactions) << c.steps;
        EXPECT_EQ(wrapper.undoCount(), c.undos) << c.steps;
        EXPECT_EQ(wrapper.redoCount(), c.redos) << c.steps;
        EXPECT_EQ(wrapper.isModified(), c.modified) << c.steps;
    }
}

TEST_F(BdrWrapperCountersTest, ClearUndoRedoAsksTheHostWhetherItCanStillUndo) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"counters.dwg");
    KoCvBdrWrapper wrapper(KoCvBrkAppMgr::msServerMgr, document->database());
    // Leaves one transaction, one undo and one redo counted in the wrapper alone; nothing was done
    // in the host.
    run(wrapper, "ttu");
    // The host has no undo entry for the counted transactions.
    EXPECT_EQ(wrapper.clearUndoRedo(true, true), KoCv::eGeneralError);
    EXPECT_EQ(wrapper.undoCount(), 0u);
    EXPECT_EQ(wrapper.redoCount(), 0u);
    EXPECT_EQ(wrapper.transactionCount(), 1u) << "the modification count stays";

    // Raises the undo count from the cleared 0 to 1, which must survive a call with both flags
    // false.
    run(wrapper, "t");
    EXPECT_EQ(wrapper.clearUndoRedo(false, false), KoCv::eOk);
    EXPECT_EQ(wrapper.undoCount(), 1u) << "nothing asked, nothing cleared";

    // Without a database the call is an error, while a database that belongs to no host document
    // is accepted and its counts are kept.
    KoCvBdrWrapper detached(KoCvBrkAppMgr::msServerMgr, nullptr);
    EXPECT_EQ(detached.clearUndoRedo(true, true), KoCv::eGeneralError);
    KoDbDatabase withoutDocument;
    KoCvBdrWrapper loose(KoCvBrkAppMgr::msServerMgr, &withoutDocument);
    run(loose, "t");
    EXPECT_EQ(loose.clearUndoRedo(true, true), KoCv::eOk);
    EXPECT_EQ(loose.undoCount(), 1u) << "no host document: left alone";
}

TEST_F(BdrWrapperCountersTest, QviExtensionIsRecognisedWithoutRegardToCase) {
    // The dot is part of the match and the extension must end the name: ".qvi" alone counts, "qvi"
    // and "part.qvix" do not.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"part.qvi", true}, {L"PART.QVI", true}, {L"a.QvI", true}, {L".qvi", true},
        {L"qvi", false},     {L"part.qv", false}, {L"", false},     {L"part.qvix", false},
    };
    KoCvBdrWrapper wrapper(KoCvBrkAppMgr::msServerMgr, nullptr);
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(wrapper.isQviFile(name), expected) << win::toUtf8(name);
}

TEST_F(BdrWrapperCountersTest, BulletinIsMadeOnceAndComesBackFromErasure) {
    KoDbDatabase database;
    KoCvBdrWrapper wrapper(KoCvBrkAppMgr::msServerMgr, &database);
    KoDbObjectId id;
    // With false the call only looks, and a drawing without a bulletin gives a null id; with true
    // it makes one and reports the same id through both the result and the argument.
    EXPECT_TRUE(wrapper.bulletinId(id, false).isNull());
    const KoDbObjectId made = wrapper.bulletinId(id, true);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(id, made);
    {
        // Held in a scope of its own, so this pointer opened for writing is gone before
        // bulletinId() has to deal with the erased object.
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(made, KoDbOpenMode::kForWrite);
        ASSERT_NE(bulletin.object(), nullptr);
        bulletin->erase();
    }
    // The erased bulletin is brought back under its old id; a newly made one would have a
    // different id and fail here.
    EXPECT_EQ(wrapper.bulletinId(id, true), made);
    KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(made, KoDbOpenMode::kForRead);
    EXPECT_EQ(bulletin.openStatus(), Vorn::eOk) << "un-erased";
}

} // namespace

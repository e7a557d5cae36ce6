// Document locks: granted, refused by a test or vetoed by a reactor, released
// in order, each announced to the document-manager reactors and recorded.

#include "kocore/KoApDocManager.h"
#include "kocore/testing.h"
#include "support/PlatformFixture.h"
#include "win/Utf16.h"

#include <string>
#include <vector>

namespace {

// Writes every callback into one log, in the order of arrival, so the tests can check the sequence
// as well as the content. Modes appear as their numbers: 1 is kAutoWrite and 4 is kWrite.
class LockReactor : public KoApDocManagerReactor {
public:
    void documentLockModeWillChange(KoApDocument*, KoApDocument::LockMode current,
                                    KoApDocument::LockMode next, KoApDocument::LockMode,
                                    const wchar_t* command) override {
        log.push_back("will " + std::to_string(current) + ">" + std::to_string(next) + " " +
                      win::toUtf8(command));
    }
    void documentLockModeChanged(KoApDocument*, KoApDocument::LockMode, KoApDocument::LockMode,
                                 KoApDocument::LockMode, const wchar_t* command) override {
        log.push_back("changed " + win::toUtf8(command));
        // The veto comes from the "changed" callback, after the entry is logged. The log of a
        // vetoed lock therefore still holds "changed" before "vetoed".
        if (vetoing)
            veto();
    }
    void documentLockModeChangeVetoed(KoApDocument*, const wchar_t* command) override {
        log.push_back("vetoed " + win::toUtf8(command));
    }
    std::vector<std::string> log;
    bool vetoing = false;
};

class DocumentLock : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        documents = koDocManagerPtr();
        document = documents->openDocument(L"locks.dwg");
        // The reactor joins after the document is open, so the log covers the locking calls of the
        // test itself.
        documents->addReactor(&reactor);
    }
    void TearDown() override {
        // The manager is given the address of a fixture member, so the reactor has to leave before
        // the fixture is destroyed.
        documents->removeReactor(&reactor);
        PlatformTest::TearDown();
    }

    KoApDocManager* documents = nullptr;
    KoApDocument* document = nullptr;
    LockReactor reactor;
};

TEST_F(DocumentLock, ALockChangesTheModeUntilItIsReleased) {
    ASSERT_EQ(documents->lockDocument(document, KoApDocument::kWrite, L"VIEWEDIT", L"edit"),
              Vorn::eOk);
    EXPECT_EQ(document->myLockMode(), KoApDocument::kWrite);
    EXPECT_EQ(document->lockDepth(), 1);
    ASSERT_EQ(documents->unlockDocument(document), Vorn::eOk);
    EXPECT_EQ(document->myLockMode(), KoApDocument::kAutoWrite);
    EXPECT_EQ(document->lockDepth(), 0);
    // With depth 0 an unlock is refused. It reaches no reactor and leaves no record, which is why
    // the log below ends with the first unlock and there are two records after three calls.
    EXPECT_EQ(documents->unlockDocument(document), Vorn::eRefused) << "nothing left to release";

    // A release is announced with the command name of its lock and a leading "#", and with the two
    // modes swapped.
    EXPECT_EQ(reactor.log, (std::vector<std::string>{"will 1>4 VIEWEDIT", "changed VIEWEDIT",
                                                     "will 4>1 #VIEWEDIT", "changed #VIEWEDIT"}));
    const auto& records = kotest::documentLocks();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].lock);
    EXPECT_EQ(records[0].mode, KoApDocument::kWrite);
    EXPECT_EQ(records[0].globalCommandName, L"VIEWEDIT");
    EXPECT_EQ(records[0].localCommandName, L"edit");
    EXPECT_TRUE(records[0].granted);
    EXPECT_FALSE(records[1].lock);
}

TEST_F(DocumentLock, RefusedAndVetoedLocksLeaveTheModeAndAreRecorded) {
    // The refusal is set for one mode and lasts until it is switched off again below.
    kotest::refuseDocumentLocks(KoApDocument::kWrite, true);
    EXPECT_EQ(documents->lockDocument(document, KoApDocument::kWrite, L"A"), Vorn::eRefused);
    EXPECT_TRUE(reactor.log.empty()) << "a refusal by the host reaches no reactor";
    EXPECT_EQ(documents->lockDocument(document, KoApDocument::kProtectedAutoWrite), Vorn::eOk)
        << "only the refused mode";
    // Brings the depth back to 0, which the check after the veto relies on. The log is cleared for
    // the same reason, since this lock and its release were both announced.
    documents->unlockDocument(document);
    kotest::refuseDocumentLocks(KoApDocument::kWrite, false);

    reactor.log.clear();
    reactor.vetoing = true;
    EXPECT_EQ(documents->lockDocument(document, KoApDocument::kWrite, L"B"), Vorn::eRefused);
    EXPECT_EQ(document->myLockMode(), KoApDocument::kAutoWrite);
    EXPECT_EQ(document->lockDepth(), 0);
    // Undoing a vetoed lock is not announced as a second mode change: no "will 4>1" follows.
    EXPECT_EQ(reactor.log, (std::vector<std::string>{"will 1>4 B", "changed B", "vetoed B"}));
    EXPECT_FALSE(kotest::documentLocks().back().granted);
}

TEST_F(DocumentLock, NestedLocksReleaseInReverseAndClosedDocumentsAreRefused) {
    documents->lockDocument(document, KoApDocument::kWrite, L"OUTER");
    documents->lockDocument(document, KoApDocument::kProtectedAutoWrite, L"INNER");
    documents->unlockDocument(document);
    // Releasing the inner lock restores the mode of the outer one, not the mode from before both.
    EXPECT_EQ(document->myLockMode(), KoApDocument::kWrite);
    documents->unlockDocument(document);
    EXPECT_EQ(document->myLockMode(), KoApDocument::kAutoWrite);

    // Built directly and not opened through the manager, so the manager does not know it and
    // answers as it does for null.
    KoApDocument closed(L"never-opened.dwg");
    EXPECT_EQ(documents->lockDocument(&closed), Vorn::eNoDocument);
    EXPECT_EQ(documents->lockDocument(nullptr), Vorn::eNoDocument);
    EXPECT_EQ(documents->unlockDocument(&closed), Vorn::eNoDocument);
}

} // namespace

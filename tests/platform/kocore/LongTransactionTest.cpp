// Long transactions: objects checked out for a document, the work set that
// a command changes while the transaction lasts, and its end.

#include "kocore/KoApDocManager.h"
#include "kocore/KoApLongTransactionManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLongTransaction.h"
#include "kodb/KoDbObjectPointer.h"
#include "support/PlatformFixture.h"

namespace {

class LongTransactions : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        document = koDocManagerPtr()->openDocument(L"sketch.dwg");
        modelSpace = document->database()->modelSpaceId();
        layout = document->database()->paperSpaceId();
    }
    // Opens the transaction for reading, so a caller must first let go of any pointer that has it
    // open for writing.
    std::vector<KoDbObjectId> workSet(const KoDbObjectId& transactionId) {
        KoDbObjectPointer<KoDbLongTransaction> transaction(transactionId, KoDbOpenMode::kForRead);
        std::vector<KoDbObjectId> ids;
        for (auto it = transaction->newWorkSetIterator(); !it.done(); it.step())
            ids.push_back(it.objectId());
        return ids;
    }

    KoApDocument* document = nullptr;
    KoDbObjectId modelSpace;
    KoDbObjectId layout;
    // This initializer runs when the fixture is built, before SetUp opens the drawing.
    KoApLongTransactionManager* manager = koapLongTransactionManagerPtr();
};

TEST_F(LongTransactions, TheCurrentTransactionHoldsItsWorkSetUntilItEnds) {
    KoDbObjectIdArray ids;
    ids.append(layout);
    KoDbObjectId transactionId;
    ASSERT_EQ(manager->checkOut(transactionId, ids, modelSpace), Vorn::eOk);
    EXPECT_EQ(manager->currentLongTransactionFor(document), transactionId);
    // The refused call also nulls its id argument, which wipes out the id from the first
    // check-out; that is why it is fetched again from the manager below.
    EXPECT_EQ(manager->checkOut(transactionId, ids, modelSpace), Vorn::eRefused) << "one at a time";
    EXPECT_TRUE(transactionId.isNull());
    transactionId = manager->currentLongTransactionFor(document);
    {
        // The inner block ends this write access before workSet opens the same transaction for
        // reading.
        KoDbObjectPointer<KoDbLongTransaction> transaction(transactionId, KoDbOpenMode::kForWrite);
        ASSERT_EQ(transaction.openStatus(), Vorn::eOk);
        EXPECT_EQ(transaction->originBlock(), modelSpace);
        EXPECT_EQ(transaction->addToWorkSet(modelSpace), Vorn::eOk);
        // Adding a member twice answers eOk but doesn't duplicate it, while removing one that is
        // no longer there is an error.
        EXPECT_EQ(transaction->addToWorkSet(modelSpace), Vorn::eOk);
        EXPECT_EQ(transaction->addToWorkSet(KoDbObjectId::kNull), Vorn::eInvalidId);
        EXPECT_EQ(transaction->removeFromWorkSet(layout), Vorn::eOk);
        EXPECT_EQ(transaction->removeFromWorkSet(layout), Vorn::eInvalidId);
    }
    // The set starts as {layout} from the check-out, gains modelSpace once and loses layout, which
    // leaves {modelSpace}.
    EXPECT_EQ(workSet(transactionId), std::vector<KoDbObjectId>{modelSpace});

    EXPECT_EQ(manager->abortLongTransaction(transactionId, true), Vorn::eOk);
    EXPECT_TRUE(manager->currentLongTransactionFor(document).isNull());
    EXPECT_TRUE(transactionId.isErased()) << "it left the drawing";
    // The variable still holds the old id, but the transaction behind it is erased, so ending it a
    // second time is refused as an invalid id.
    EXPECT_EQ(manager->checkIn(transactionId), Vorn::eInvalidId);
}

TEST_F(LongTransactions, CheckOutsOfNoDocumentOrOtherDatabasesAreRefused) {
    KoDbDatabase unopened;
    KoDbObjectIdArray ids;
    KoDbObjectId transactionId;
    // The id list is still empty for these first two calls, so the origin block alone decides:
    // null is an invalid id, and a block of a database without a document is refused.
    EXPECT_EQ(manager->checkOut(transactionId, ids, KoDbObjectId::kNull), Vorn::eInvalidId);
    EXPECT_EQ(manager->checkOut(transactionId, ids, unopened.modelSpaceId()), Vorn::eRefused);
    ids.append(unopened.modelSpaceId());
    // Here the origin is good and the list is at fault, because its one id comes from another
    // database than the origin block.
    EXPECT_EQ(manager->checkOut(transactionId, ids, modelSpace), Vorn::eInvalidId);
    EXPECT_TRUE(manager->currentLongTransactionFor(document).isNull());
}

} // namespace

// A drawing's model-space view manager goes when its server document closes,
// when its wrapper with an open document goes, and with the database.

#include "ServerDrawingFixture.h"

#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

namespace {

class BdrWrapperModelSpaceViewMgrTest : public ServerDrawingTest {
protected:
    void TearDown() override {
        // The fixture goes down first, while the map still holds its managers. The reset then
        // drops what a test left in the shared map, so the next test starts without any.
        ServerDrawingTest::TearDown();
        kotest::resetModelSpaceViewMgrs();
    }
    static KoDbViewRepModelSpaceViewMgrMap& views() {
        return KoDbViewRepModelSpaceViewMgrMap::get();
    }
    // The false asks for a lookup only. The tests' one-argument calls make the manager, so leaving
    // it out here would create what the check looks for.
    static bool hasViewMgr(KoDbDatabase* database) {
        return views().getModelSpaceViewMgr(database, false) != nullptr;
    }
};

TEST_F(BdrWrapperModelSpaceViewMgrTest, CloseDropsOnlyItsDrawingsManager) {
    KoApDocument* document = openDrawing();
    // This database has no wrapper or document. Its manager must survive the close, which shows
    // that the close drops one entry and not the whole map.
    KoDbDatabase other;
    KoCvBdrWrapper* wrapper = serverDrawing(document);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    views().getModelSpaceViewMgr(document->database());
    views().getModelSpaceViewMgr(&other);

    EXPECT_EQ(wrapper->close(), KoCv::eOk);
    EXPECT_EQ(wrapper->drawingDocumentId(), 0u);
    EXPECT_FALSE(hasViewMgr(document->database()));
    EXPECT_TRUE(hasViewMgr(&other));
}

TEST_F(BdrWrapperModelSpaceViewMgrTest, WrapperWithAnOpenDocumentTakesTheManagerAlong) {
    KoApDocument* document = openDrawing();
    KoDbDatabase* database = document->database();
    ASSERT_NE(serverDrawing(document)->drawingDocumentId(), 0u);
    views().getModelSpaceViewMgr(database);
    // The wrapper is destroyed without a close before it, so the destruction itself has to take
    // the manager out.
    manager().destroyBdrWrapper(database);
    EXPECT_FALSE(hasViewMgr(database));

    // Without a document the wrapper has nothing of the manager's to end.
    manager().bdrWrapper(database, true, false);
    views().getModelSpaceViewMgr(database);
    manager().destroyBdrWrapper(database);
    EXPECT_TRUE(hasViewMgr(database));
}

TEST_F(BdrWrapperModelSpaceViewMgrTest, DestroyedDatabaseLosesWrapperAndManager) {
    KoApDocument* document = openDrawing();
    KoDbDatabase* database = document->database();
    manager().bdrWrapper(database, true, false); // no server document
    views().getModelSpaceViewMgr(database);
    manager().databaseToBeDestroyed(database);
    // With false as second argument no wrapper is made, so null means that the old one is gone.
    EXPECT_EQ(manager().bdrWrapper(database, false, false), nullptr);
    EXPECT_FALSE(hasViewMgr(database));
}

} // namespace

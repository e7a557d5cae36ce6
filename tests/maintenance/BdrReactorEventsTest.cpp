// The module's own reactor on the road of a drawing's server edits, against
// the stand-in server: the host's undo and redo of a server transaction reach
// the server, a drawing opened again takes its server drawing back, and a save
// stores the server drawing but is refused in view sketch mode.

#include "server/ServerDrawingFixture.h"

#include "kocore/testing.h"
#include "kodb/KoDbUndoHistory.h"
#include "maintenance/KoCvBdrReactor.h"
#include "platform/velmirobj/NullServiceHost.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

namespace {

constexpr int kProcessUndoRedo = 109;

int callsOf(int position) {
    const std::string prefix = "dm " + std::to_string(position) + " ";
    int count = 0;
    for (const std::string& call : kotest::serverCallLog())
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// Tells what undo and redo the cloud-model service host heard.
class UndoHearingServiceHost : public NullServiceHost {
public:
    void processUndoRedo(bool undo, std::uint64_t number, const KoString& name) override {
        heard.push_back((undo ? "undo " : "redo ") + std::to_string(number) + " " + name.toUtf8());
    }
    std::vector<std::string> heard;
};

} // namespace

class BdrReactorEventsTest : public ServerDrawingTest {
protected:
    void beforeServerStarts() override { kotest::setServerCallLog(true); }

    void SetUp() override {
        ServerDrawingTest::SetUp();
        // The module's reactor in place of the fixture's forwarding ones.
        koedEditor()->removeReactor(&mReactor);
        koedEditor()->addReactor(&mModule);
        KoCorvaneEventReactorMgr::setCorvaneEventReactor(&mModule);
        mDocument = openDrawing();
        mWrapper = serverDrawing(mDocument);
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
        KoDbObjectId bulletin;
        ASSERT_FALSE(mWrapper->bulletinId(bulletin, true).isNull());
        history().clear();
    }

    void TearDown() override {
        // The fixture's reactor lets the wrappers go as the documents close.
        koedEditor()->removeReactor(&mModule);
        koedEditor()->addReactor(&mReactor);
        ServerDrawingTest::TearDown();
    }

    KoDbUndoHistory& history() const { return mDocument->database()->undoHistory(); }

    // A sheet for Layout1 in one committed server transaction: one host undo entry.
    KoCvDrawingMgr::SheetId commitSheet() {
        KoCvServerTransaction scope(KoCvServerTransaction::kAll, mWrapper);
        return addSheet(scope, *mWrapper, layout(mDocument, L"Layout1"));
    }

    KoCvBdrReactor mModule;
    KoApDocument* mDocument = nullptr;
    KoCvBdrWrapper* mWrapper = nullptr;
};

TEST_F(BdrReactorEventsTest, HostUndoAndRedoReachTheServer) {
    const KoCvDrawingMgr::SheetId sheet = commitSheet();
    ASSERT_EQ(history().undoEntryCount(), 1u);

    ASSERT_EQ(history().undo(), Vorn::eOk);
    EXPECT_FALSE(hasSheet(*mWrapper, sheet));
    ASSERT_EQ(history().redo(), Vorn::eOk);
    EXPECT_TRUE(hasSheet(*mWrapper, sheet));
    EXPECT_EQ(callsOf(kProcessUndoRedo), 2);
}

// Types 1 to 4 are the server's; the rest are other clients' entries.
TEST_F(BdrReactorEventsTest, OtherClientTypesAreLeftAlone) {
    for (const int type : {0, 5, 9})
        mModule.processUndoRedo(mDocument->database(), type, 1, KoString(L"Other"));
    EXPECT_EQ(callsOf(kProcessUndoRedo), 0);
}

// Types 3 and 4 are a cloud-model document's undo and redo: the service host
// hears of each first, then the server takes it as it takes 1 and 2.
TEST_F(BdrReactorEventsTest, CloudModelUndoAndRedoReachTheServiceHostThenTheServer) {
    UndoHearingServiceHost host;
    kotest::setMerrowServiceHost(&host);
    const KoCvDrawingMgr::SheetId sheet = commitSheet();

    mModule.processUndoRedo(mDocument->database(), 3, 7, KoString(L"Cloud"));
    EXPECT_FALSE(hasSheet(*mWrapper, sheet));
    mModule.processUndoRedo(mDocument->database(), 4, 7, KoString(L"Cloud"));
    EXPECT_TRUE(hasSheet(*mWrapper, sheet));
    mModule.processUndoRedo(mDocument->database(), 1, 8, KoString(L"Host"));
    EXPECT_FALSE(hasSheet(*mWrapper, sheet));
    kotest::setMerrowServiceHost(nullptr);

    EXPECT_EQ(host.heard, (std::vector<std::string>{"undo 7 Cloud", "redo 7 Cloud"}))
        << "the host's own undo is not the service host's";
    EXPECT_EQ(callsOf(kProcessUndoRedo), 3);
}

TEST_F(BdrReactorEventsTest, AReopenedDrawingTakesItsServerDrawingBack) {
    const KoCvDrawingMgr::SheetId sheet = commitSheet();
    ASSERT_EQ(koDocManagerPtr()->saveDocument(mDocument), Vorn::eOk);
    EXPECT_FALSE(mWrapper->isModified());
    ASSERT_EQ(koDocManagerPtr()->closeDocument(mDocument), Vorn::eOk);

    KoApDocument* reopened = openDrawing();
    ASSERT_NE(reopened, nullptr);
    KoCvBdrWrapper* wrapper = manager().bdrWrapper(reopened->database(), false, false);
    ASSERT_NE(wrapper, nullptr) << "made by the open event, not asked for";
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    EXPECT_TRUE(hasSheet(*wrapper, sheet));
}

// A drawing opened while the module was not listening (opened before the
// module loaded) gets the server drawing it stores when first asked, never an
// empty one that the next save would store over it.
TEST_F(BdrReactorEventsTest, ADrawingOpenedUnheardTakesItsStoredServerDrawingWhenAsked) {
    const KoCvDrawingMgr::SheetId sheet = commitSheet();
    ASSERT_EQ(koDocManagerPtr()->saveDocument(mDocument), Vorn::eOk);
    ASSERT_EQ(koDocManagerPtr()->closeDocument(mDocument), Vorn::eOk);

    koedEditor()->removeReactor(&mModule);
    KoApDocument* reopened = openDrawing();
    koedEditor()->addReactor(&mModule);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(manager().bdrWrapper(reopened->database(), false, false), nullptr);

    KoCvBdrWrapper* wrapper = serverDrawing(reopened);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    EXPECT_TRUE(hasSheet(*wrapper, sheet));
}

TEST_F(BdrReactorEventsTest, NoSaveInViewSketchModeButTheServerDrawingIsStored) {
    commitSheet();
    ASSERT_TRUE(mWrapper->isModified());
    KoCvDocInfo::getDocInfo(mDocument)->viewSketchVar()->setValue(1, mDocument);

    EXPECT_EQ(koDocManagerPtr()->saveDocument(mDocument), Vorn::eRefused);
    EXPECT_EQ(kotest::saveVetoes(), 1);
    EXPECT_FALSE(std::filesystem::exists(mFile));
    EXPECT_FALSE(mWrapper->isModified()) << "the server drawing went into the drawing";

    KoCvDocInfo::getDocInfo(mDocument)->viewSketchVar()->setValue(0, mDocument);
    EXPECT_EQ(koDocManagerPtr()->saveDocument(mDocument), Vorn::eOk);
    EXPECT_EQ(kotest::saveVetoes(), 1);
    EXPECT_TRUE(std::filesystem::exists(mFile));
}

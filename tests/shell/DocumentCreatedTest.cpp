// A drawing tied to a server drawing marks, when it is opened, the views whose
// model the stand-in server can no longer resolve: the view rep unresolved,
// its border modified, with the server in its own mode meanwhile and under
// the document's lock.

#include "requests/ViewRepServerFixture.h"

#include "kocore/testing.h"
#include "kodb/KoDbReactors.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/KoDbImpViewRep.h"

#include <set>

namespace {

constexpr int kSetServerMode = 102;

// The objects closed after a change, once each.
class ModifiedObjects : public KoDbDatabaseReactor {
public:
    void objectModified(const KoDbDatabase*, const KoDbObject* object) override {
        modified.insert(object->objectId());
    }
    std::set<KoDbObjectId> modified;
};

class DocumentCreatedTest : public ViewRepServerTest {
protected:
    void SetUp() override {
        ViewRepServerTest::SetUp();
        mResolved = {hostView(KoDbViewRep::kFile), hostView(KoDbViewRep::kFile)};
        const std::wstring model = bracketCopy("gone.kmodel");
        mUnresolved = hostView(KoDbViewRep::kFile, KoDbObjectId::kNull, model);
        std::filesystem::remove(win::toUtf8(model));
        ASSERT_EQ(database()->addReactor(&mModified), Vorn::eOk);
        KoCv::errorStack().clear();
    }
    void TearDown() override {
        database()->removeReactor(&mModified);
        KoCvDocInfo::msDocInfoMap.clear();
        ViewRepServerTest::TearDown();
    }

    static bool isMarked(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        return viewRep.openStatus() == Vorn::eOk && viewRep->impViewRep()->isUnresolved();
    }
    static KoDbObjectId borderOf(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        return viewRep->viewBorderId();
    }
    // The server-mode writes of the call log, and whether each came before
    // the first resolution asked.
    static std::vector<std::string> modeWritesAndResolutions() {
        std::vector<std::string> kept;
        const std::string write = "dm " + std::to_string(kSetServerMode) + " ";
        const std::string resolved = "dm " + std::to_string(kIsDrawingViewResolved) + " ";
        for (const std::string& call : kotest::serverCallLog()) {
            if (call.rfind(write, 0) == 0)
                kept.push_back(call);
            else if (call.rfind(resolved, 0) == 0 && (kept.empty() || kept.back() != "resolved"))
                kept.push_back("resolved");
        }
        return kept;
    }

    std::vector<KoDbObjectId> mResolved;
    KoDbObjectId mUnresolved;
    ModifiedObjects mModified;
};

TEST_F(DocumentCreatedTest, MarksTheOneUnresolvedViewInTheServersModeAndPutsTheModeBack) {
    BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient();
    ASSERT_EQ(client->setServerMode(false, nullptr), S_OK);

    KoCvDocInfo::onDocumentCreated(mDocument);

    EXPECT_TRUE(isMarked(mUnresolved));
    for (const KoDbObjectId& id : mResolved)
        EXPECT_FALSE(isMarked(id));
    EXPECT_EQ(mModified.modified, (std::set<KoDbObjectId>{mUnresolved, borderOf(mUnresolved)}));
    std::vector<std::string> calls = modeWritesAndResolutions();
    // The test's own write, then true (VARIANT_TRUE) around the questions.
    EXPECT_EQ(calls, (std::vector<std::string>{"dm 102 0", "dm 102 -1", "resolved", "dm 102 0"}));
    bool mode = true;
    ASSERT_EQ(client->getServerMode(&mode, nullptr), S_OK);
    EXPECT_FALSE(mode);
    // The document was locked for the marking and released after it.
    ASSERT_EQ(kotest::documentLocks().size(), 2u);
    EXPECT_TRUE(kotest::documentLocks()[0].lock);
    EXPECT_FALSE(kotest::documentLocks()[1].lock);
    EXPECT_EQ(mDocument->lockDepth(), 0);
}

TEST_F(DocumentCreatedTest, ARefusedLockMarksNothing) {
    kotest::refuseDocumentLocks(KoApDocument::kWrite, true);
    KoCvDocInfo::onDocumentCreated(mDocument);
    EXPECT_FALSE(isMarked(mUnresolved));
    EXPECT_TRUE(mModified.modified.empty());
    EXPECT_EQ(callsOf(kIsDrawingViewResolved), 0);
}

TEST_F(DocumentCreatedTest, ADrawingWithoutServerDocumentIsLeftAlone) {
    KoApDocument* plain = koDocManagerPtr()->openDocument(L"plain.dwg");
    ASSERT_NE(plain, nullptr);
    KoCvDocInfo::onDocumentCreated(plain);
    KoCvDocInfo::onDocumentCreated(nullptr);
    EXPECT_TRUE(kotest::documentLocks().empty());
    EXPECT_FALSE(isMarked(mUnresolved));
}

} // namespace

// The three phases of a view-compute request: the body preparation and the
// shared-memory signal of begin, the steps of execute and where they stop,
// and the snapshots end brings up to date.

#include "ViewComputeFixture.h"

#include "kopal/testing.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "win/Sync.h"

namespace {

// A request whose steps are scripted and logged.
class StepRequest : public WalkRequest {
public:
    std::vector<std::string> steps;
    int prepareStatus = 0;
    int computeStatus = 0;
    int postStatus = 0;
    bool snapshots = false;

    int prepareOnServer(std::uint32_t documentId, std::int64_t& out) override {
        steps.push_back("prepareOnServer");
        WalkRequest::prepareOnServer(documentId, out);
        return prepareStatus;
    }
    int computeViews(std::uint32_t) override {
        steps.push_back("computeViews");
        return computeStatus;
    }
    int postCompute(std::uint32_t) override {
        steps.push_back("postCompute");
        return postStatus;
    }
    bool needsSnapshotUpdate() override { return snapshots; }
};

class ViewComputePhases : public ViewComputeTest {
protected:
    void TearDown() override {
        if (mEmpty)
            CloseHandle(mEmpty);
        ViewComputeTest::TearDown();
    }
    // The server's "may write" event (the server made it), not signalled.
    HANDLE emptyEvent() {
        mEmpty = CreateEventW(nullptr, FALSE, FALSE, L"Local_IPCSMEmptyEvent");
        EXPECT_NE(mEmpty, nullptr);
        ResetEvent(mEmpty);
        return mEmpty;
    }
    HANDLE mEmpty = nullptr;
};

// Views of model files need no bodies: nothing is dumped (the body sources
// are not asked), and the server may write its next block.
TEST_F(ViewComputePhases, BeginForModelFileViewsLetsTheServerWrite) {
    StepRequest request;
    request.roots = {view()};
    request.setDatabase(database());
    const HANDLE empty = emptyEvent();
    EXPECT_EQ(request.begin(), S_OK);
    EXPECT_EQ(WaitForSingleObject(empty, 0), WAIT_OBJECT_0);

    kotest::setMerrowDoc(true);
    EXPECT_EQ(request.begin(), S_OK);
    EXPECT_EQ(WaitForSingleObject(empty, 0), WAIT_TIMEOUT) << "no signal in cloud-model mode";
    kotest::setMerrowDoc(false);
}

TEST_F(ViewComputePhases, BeginWithoutDatabaseFailsWithoutSignalling) {
    StepRequest request;
    request.roots = {view()};
    const HANDLE empty = emptyEvent();
    EXPECT_EQ(request.begin(), E_FAIL);
    EXPECT_EQ(WaitForSingleObject(empty, 0), WAIT_TIMEOUT);
}

TEST_F(ViewComputePhases, ExecuteStopsAtTheFirstStepThatFails) {
    struct Case {
        const char* name;
        std::uint32_t documentId;
        int prepare, compute, post;
        HRESULT expected;
        std::vector<std::string> steps;
    };
    const std::uint32_t d = doc();
    const Case cases[] = {
        {"document 0", 0, 0, 0, 0, E_FAIL, {}},
        {"prepare fails", d, 5, 0, 0, E_FAIL, {"prepareOnServer"}},
        {"compute fails", d, 0, 16, 0, E_FAIL, {"prepareOnServer", "computeViews"}},
        {"post fails", d, 0, 0, 1, E_FAIL, {"prepareOnServer", "computeViews", "postCompute"}},
        {"all succeed", d, 0, 0, 0, S_OK, {"prepareOnServer", "computeViews", "postCompute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepRequest request;
        request.prepareStatus = c.prepare;
        request.computeStatus = c.compute;
        request.postStatus = c.post;
        std::int64_t out = 0;
        EXPECT_EQ(request.execute(c.documentId, out), c.expected);
        EXPECT_EQ(request.steps, c.steps);
    }
}

// The dirty model-space and Merrow views of the forest are up to date with
// the snapshots afterwards, when the request asks for it.
TEST_F(ViewComputePhases, EndUpdatesTheSnapshotsOfTheDirtyHostSourceViews) {
    const KoDbObjectId modelSpace = testviews::make(database(), KoDbViewRep::kModelSpace);
    const KoDbObjectId merrow = testviews::make(database(), KoDbViewRep::kMerrow);
    const KoDbObjectId file = testviews::make(database(), KoDbViewRep::kFile);
    for (bool snapshots : {false, true}) {
        SCOPED_TRACE(snapshots);
        kotest::resetModelSpaceViewMgrs();
        for (const KoDbObjectId& id : {modelSpace, merrow})
            modelSpaceViews().setViewDirty(id, true);
        StepRequest request;
        request.roots = {modelSpace, merrow, file};
        request.setDatabase(database());
        request.snapshots = snapshots;
        EXPECT_EQ(request.end(), S_OK);
        const auto& updates = modelSpaceViews().snapshotUpdates();
        if (!snapshots) {
            EXPECT_TRUE(updates.empty());
            continue;
        }
        ASSERT_EQ(updates.size(), 2u);
        EXPECT_FALSE(updates[0].merrow);
        EXPECT_EQ(updates[0].viewRepIds.length(), 1);
        EXPECT_EQ(updates[0].viewRepIds[0], modelSpace);
        EXPECT_TRUE(updates[1].merrow);
        EXPECT_EQ(updates[1].viewRepIds.length(), 1);
        EXPECT_EQ(updates[1].viewRepIds[0], merrow);
        EXPECT_FALSE(modelSpaceViews().isModelSpaceViewDirty(modelSpace, false));
    }
}

// A view-compute request run by the request manager: the walk applies the
// server's camera, and the run keeps it.
TEST_F(ViewComputePhases, ARunAppliesTheServersResultsInsideItsTransactions) {
    static KoDbObjectId root;
    root = view();
    setServerCamera(root, {30, 20, 140}, {30, 20, 20}, {0, 1, 0});
    KoCvRequestMgr requests(&manager());
    requests.registerRequest(kUpdateViewsRequest, []() -> KoCvRequest* {
        auto* request = new WalkRequest;
        request->roots = {root};
        return request;
    });
    KoCvRequestContext context(database());
    EXPECT_EQ(requests.executeRequest(doc(), kUpdateViewsRequest, &context), S_OK);
    EXPECT_EQ(cameraOf(root).eye(), KoGePoint3d(30, 20, 140));
}

} // namespace

// The three phases of a view-compute request: the body preparation and the
// shared-memory signal of begin, the steps of execute and where they stop,
// and the snapshots end brings up to date.

#include "ViewComputeFixture.h"

#include "kopal/testing.h"
#include "requests/KoCvFaceColorTagGuard.h"
#include "requests/KoCvViewRepUtil.h"
#include "support/ModelSpaceBodies.h"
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
    bool merrow = false;
    bool snapshotBodies = false;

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
    bool usesMerrowSource() override { return merrow; }
    bool prepareSnapshotBodies() override { return snapshotBodies; }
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

// The position of the server's mode calls and of its body loads.
constexpr int kSetServerMode = 102;
constexpr int kLoadBodies = 25;

// The server's mode set and put back, and the loads of the manifests in
// between, since the log had that many entries.
std::vector<std::string> modeAndLoadsSince(std::size_t from) {
    std::vector<std::string> calls;
    const auto log = kotest::serverCallLog();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].starts_with("dm " + std::to_string(kSetServerMode) + " ") ||
            log[i].starts_with("dm " + std::to_string(kLoadBodies) + " "))
            calls.push_back(log[i]);
    return calls;
}

// A model-space view's request writes the model space's bodies in the
// server's own mode and has the server load them; asked to, it first gives
// the snapshot's bodies their naming data and marks the faces whose colour
// differs from their solid's. Without that request the bodies are left as
// they are.
TEST_F(ViewComputePhases, BeginDumpsTheModelSpaceBodiesInTheServersMode) {
    const KoDbObjectId solid = testbodies::add(database(), testbodies::box(0, 0, 0, 10, 10, 10));
    ASSERT_EQ(testbodies::setFaceColor(solid, 0, KoCmColor::byAci(1)), Vorn::eOk);
    const KoDbObjectId root = view(KoDbObjectId::kNull, KoDbViewRep::kModelSpace);
    for (const bool snapshotBodies : {false, true}) {
        SCOPED_TRACE(snapshotBodies ? "snapshot bodies prepared" : "bodies as they are");
        StepRequest request;
        request.roots = {root};
        request.snapshotBodies = snapshotBodies;
        request.setDatabase(database());
        const std::size_t from = kotest::serverCallLog().size();
        const HANDLE empty = emptyEvent();
        EXPECT_EQ(request.begin(), S_OK);
        EXPECT_EQ(WaitForSingleObject(empty, 0), WAIT_OBJECT_0);
        CloseHandle(mEmpty);
        mEmpty = nullptr;
        const KoString manifest = modelSpaceViews().manifestFilePath();
        const std::vector<std::string> calls = modeAndLoadsSince(from);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.front(), "dm 102 -1");
        EXPECT_EQ(calls.back(), "dm 102 0");
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            "dm 25 " + std::to_string(doc()) + " \"" + manifest.toUtf8() + "\""),
                  calls.end());
        EXPECT_EQ(KoCvViewRepUtil::hasAllMandatoryPersSubentNamingData(solid), snapshotBodies);
        EXPECT_EQ(testbodies::attribute(solid, 0, KoCvFaceColorTagGuard::kMarkName).empty(),
                  !snapshotBodies);
    }
}

// Only Merrow views: the active design's bodies are written and loaded in
// the server's mode, the model space's are not.
TEST_F(ViewComputePhases, BeginDumpsTheActiveMerrowDesignAlone) {
    KoMemMerrowSource* design = modelSpaceViews().addMemMerrowSource(KoString(L"mem://design"));
    ASSERT_EQ(design->setBodies({testbodies::box(0, 0, 0, 1, 1, 1)}), Vorn::eOk);
    modelSpaceViews().setActiveMerrowSource(design);
    StepRequest request;
    request.roots = {view()};
    request.merrow = true;
    request.setDatabase(database());
    const std::size_t from = kotest::serverCallLog().size();
    EXPECT_EQ(request.begin(), S_OK);
    EXPECT_EQ(
        modeAndLoadsSince(from),
        (std::vector<std::string>{"dm 102 -1",
                                  "dm 25 " + std::to_string(doc()) + " \"" +
                                      modelSpaceViews().merrowManifestFilePath().toUtf8() + "\"",
                                  "dm 102 0"}));
}

// A dump that fails fails begin, and the server is not told it may write.
TEST_F(ViewComputePhases, AFailedDumpFailsBegin) {
    testbodies::add(database(), testbodies::box(0, 0, 0, 10, 10, 10));
    StepRequest request;
    request.roots = {view(KoDbObjectId::kNull, KoDbViewRep::kModelSpace)};
    request.setDatabase(database());
    kotest::setBodyDumpFails(true);
    const HANDLE empty = emptyEvent();
    const std::size_t from = kotest::serverCallLog().size();
    EXPECT_EQ(request.begin(), E_FAIL);
    EXPECT_EQ(WaitForSingleObject(empty, 0), WAIT_TIMEOUT);
    EXPECT_EQ(callsSince(from, kLoadBodies), std::vector<std::string>{});
    EXPECT_EQ(modeAndLoadsSince(from), (std::vector<std::string>{"dm 102 -1", "dm 102 0"}))
        << "the mode put back";
    kotest::setBodyDumpFails(false);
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

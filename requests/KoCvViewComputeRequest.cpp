/*
 * Drives a view request through begin, execute and end over a forest of nodes that is gathered
 * once and freed with the request. execute chains server preparation, a two-pass compute and a
 * final step, stopping at the first non-zero status. Many steps are neutral defaults that a
 * derived request replaces.
 */
#include "requests/KoCvViewComputeRequest.h"

#include "kopal/KoPal.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbViewRepComputeContext.h"
#include "win/Sync.h"

namespace {
constexpr int kNoDocument = 2;
} // namespace

KoCvViewComputeRequest::~KoCvViewComputeRequest() {
    for (KoCvViewRepNode* root : mForest)
        KoCvViewRepNode::destroy(root);
}

KoCvViewComputeRequest::Nodes& KoCvViewComputeRequest::views() {
    if (!mCollected) {
        // Set before collecting, so an override that calls views() itself gets the partly filled
        // forest instead of recursing, and an empty result is not collected again.
        mCollected = true;
        collectViews();
    }
    return mForest;
}

// The server waits for the empty event before it writes the next block of
// the shared memory; a missing event is no failure.
HRESULT KoCvViewComputeRequest::begin() {
    if (prepareBodies() != 0)
        return E_FAIL;
    if (!koIsMerrowDoc()) {
        if (HANDLE empty = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local_IPCSMEmptyEvent")) {
            SetEvent(empty);
            CloseHandle(empty);
        }
    }
    return S_OK;
}

HRESULT KoCvViewComputeRequest::execute(std::uint32_t documentId, std::int64_t& outValue) {
    // The short-circuit keeps the order: for document 0 no step runs, and a failed preparation
    // means no compute.
    if (documentId == 0 || prepareOnServer(documentId, outValue) != 0 ||
        computeViews(documentId) != 0 || postCompute(documentId) != 0)
        return E_FAIL;
    return S_OK;
}

HRESULT KoCvViewComputeRequest::end() {
    updateSnapshots();
    return S_OK;
}

bool KoCvViewComputeRequest::usesModelSpaceSource() {
    return KoCvViewRepNode::hasModelSpaceView(views());
}

bool KoCvViewComputeRequest::usesMerrowSource() {
    return false;
}

bool KoCvViewComputeRequest::prepareSnapshotBodies() {
    return false;
}

// With null, prepareBodies makes no switchTo call.
const KoDbViewRepModelSpaceViewMgrContext* KoCvViewComputeRequest::modelSpaceViewMgrContext() {
    return nullptr;
}

void KoCvViewComputeRequest::collectViews() {}

void KoCvViewComputeRequest::collectModelSpaceSnapshotViews(KoDbObjectIdArray& viewRepIds) {
    KoCvViewRepNode::collectDirtyModelSpaceViews(views(), viewRepIds);
}

void KoCvViewComputeRequest::collectMerrowSnapshotViews(KoDbObjectIdArray& viewRepIds) {
    KoCvViewRepNode::collectDirtyMerrowViews(views(), viewRepIds);
}

// This default makes updateSnapshots return before it collects any views, so end changes nothing.
bool KoCvViewComputeRequest::needsSnapshotUpdate() {
    return false;
}

int KoCvViewComputeRequest::prepareOnServer(std::uint32_t documentId, std::int64_t&) {
    KoCvViewRepNode::markDirtyOnServer(documentId, views());
    return 0;
}

// The second pass always follows the first. A first pass stopped by a view
// that cannot be opened has left views unapplied, which fails the compute
// rather than being dropped.
int KoCvViewComputeRequest::computeViews(std::uint32_t documentId) {
    if (documentId == 0)
        return kNoDocument;
    IKoCvBackEnd::get().appMgr().drawingMgr().updateConfigurations(documentId);
    KoDbViewRepComputeContext first;
    // Called for its effect: walk reads mForest directly and would visit nothing if it had not
    // been filled.
    views();
    const int firstStatus = walk(documentId, first);
    updateOnServer(documentId);
    KoDbViewRepComputeContext second;
    second.secondPass = true;
    views();
    const int secondStatus = walk(documentId, second);
    // The earlier failure wins: statuses 3 and 5 give 3, while 0 and 5 give 5.
    return firstStatus != 0 ? firstStatus : secondStatus;
}

int KoCvViewComputeRequest::postCompute(std::uint32_t) {
    return 0;
}

int KoCvViewComputeRequest::updateOnServer(std::uint32_t) {
    return 0;
}

// With false, the first pass asks the server about each visited node not already marked dirty.
bool KoCvViewComputeRequest::forceViewDirty() {
    return false;
}

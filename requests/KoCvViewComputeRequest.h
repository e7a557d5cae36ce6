#pragma once
// The base of the requests that create, change or recompute drawing views.
// Before the server is asked it writes the model bodies of model-space and
// Merrow sources for the back end; after the server has recomputed it walks
// the affected views (the forest: the views with their ancestors and
// descendants) and applies the results to the view reps: camera, projected
// body holders, view sketches and the symbol sketches of section and detail
// views. Concrete requests fill the forest and override the steps that are
// particular to them.
//
// The steps answer statuses: 0 success, any other value fails the request.

#include <cstdint>

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvRequest.h"
#include "requests/KoCvViewRepNode.h"

class KoDbViewRep;
class KoDbViewRepModelSpaceViewMgrContext;
struct KoDbViewRepComputeContext;

class KoCvViewComputeRequest : public KoCvRequest {
public:
    using Nodes = KoCvViewRepNode::Nodes;

    ~KoCvViewComputeRequest() override;

    // Prepares the source bodies (E_FAIL when that fails), then lets the
    // server write its next shared-memory block (desktop mode).
    HRESULT begin() override;
    // prepareOnServer, computeViews and postCompute in turn; E_FAIL for
    // document 0 or at the first that fails.
    HRESULT execute(std::uint32_t documentId, std::int64_t& outValue) override;
    // Brings the model-space and Merrow snapshots up to date; S_OK.
    HRESULT end() override;

    // Whether some view of the forest shows model space.
    virtual bool usesModelSpaceSource();
    virtual bool usesMerrowSource();
    // Whether the snapshot's bodies get their naming data and colour marks
    // before the dump.
    virtual bool prepareSnapshotBodies();
    // The context the model-space view manager works in during the dump.
    virtual const KoDbViewRepModelSpaceViewMgrContext* modelSpaceViewMgrContext();
    // Fills the forest.
    virtual void collectViews();
    // Append the forest's dirty views of model space and of Merrow designs.
    virtual void collectModelSpaceSnapshotViews(KoDbObjectIdArray& viewRepIds);
    virtual void collectMerrowSnapshotViews(KoDbObjectIdArray& viewRepIds);
    virtual bool needsSnapshotUpdate();
    // Tells the server which views of host-side sources are dirty.
    virtual int prepareOnServer(std::uint32_t documentId, std::int64_t& outValue);
    // The server recomputes, and the two passes of the walk apply the results.
    virtual int computeViews(std::uint32_t documentId);
    virtual int postCompute(std::uint32_t documentId);
    // Between the two passes: has the server recompute what the request needs.
    virtual int updateOnServer(std::uint32_t documentId);
    // Every visited view counts as dirty and is marked so on the server.
    virtual bool forceViewDirty();

    // The forest, filled at the first use.
    Nodes& views();

protected:
    KoCvViewComputeRequest() = default;

    // The forest the request owns; collectViews appends its roots here.
    Nodes mForest{0, 8};

private:
    // Writes the bodies of the forest's model-space or Merrow sources.
    int prepareBodies();
    void updateSnapshots();

    // The walk of one pass over the forest: 0, or the status of a view rep
    // that could not be opened, which ends it.
    int walk(std::uint32_t documentId, KoDbViewRepComputeContext& context);
    // One view of the first pass (the view rep open for read); false when
    // its children are to be skipped, with status set when the walk ends.
    bool applyServerResults(std::uint32_t documentId, KoCvViewRepNode& node,
                            KoDbViewRepComputeContext& context, int& status);
    bool prepareNodeOnServer(std::uint32_t documentId, KoCvViewRepNode& node);
    int updateProjectedHolders(KoDbViewRep& viewRep, const KoCvViewRepNode& node,
                               KoDbViewRepComputeContext& context, bool cameraChanged);
    int updateSymbolSketches(std::uint32_t documentId, KoDbViewRep& viewRep,
                             const KoCvViewRepNode& node, bool cameraChanged);

    bool mCollected = false;
};

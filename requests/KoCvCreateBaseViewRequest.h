#pragma once
// Request type 1: a base view from the context's description, then the
// projected views placed around it. In desktop mode the server makes the base
// view and its block is read once; the projected views' blocks stream in
// while the server makes them. In cloud-model mode the view computation makes
// them all.
//
// The context's description stays that of the base view: the projected views
// are made from a copy of it, also when they fail.

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvViewComputeRequest.h"

#include <memory>

class KoCvBaseProjectedViewRequestContext;
class KoDbViewRepModelSpaceViewMgrContext;

class KoCvCreateBaseViewRequest : public KoCvViewComputeRequest {
public:
    static KoCvRequest* create();

    int requestType() override;
    // E_FAIL for document 0, or without a context or description.
    HRESULT execute(std::uint32_t documentId, std::int64_t& outValue) override;
    // The snapshots, then, for the drawing's first model-space view, its
    // selection set registered with the server.
    HRESULT end() override;
    bool setContext(KoCvRequestContext* context) override;
    ~KoCvCreateBaseViewRequest() override;

    bool usesModelSpaceSource() override;
    bool usesMerrowSource() override;
    // A model-space view's source, made as the bodies are prepared: the
    // selection set of a partial view, registered at once unless this is the
    // drawing's first model-space view.
    const KoDbViewRepModelSpaceViewMgrContext* modelSpaceViewMgrContext() override;
    void collectModelSpaceSnapshotViews(KoDbObjectIdArray& viewRepIds) override;
    void collectMerrowSnapshotViews(KoDbObjectIdArray& viewRepIds) override;
    bool needsSnapshotUpdate() override;

    // The base view made, and the projected views made with it.
    const KoDbObjectId& baseViewRepId() const { return mBaseViewRepId; }
    const KoDbObjectIdArray& createdViewRepIds() const { return mCreated; }

private:
    KoCvCreateBaseViewRequest() = default;

    HRESULT createBaseView(KoDbObjectId& viewRepId);
    // The snapshot's views of the source type: the base view, then the
    // projected views.
    void collectSnapshotViews(int sourceType, KoDbObjectIdArray& viewRepIds) const;
    int sourceType() const;

    KoCvBaseProjectedViewRequestContext* mContext = nullptr;
    // The drawing had no model-space view before this request.
    bool mFirstModelSpaceView = false;
    KoDbObjectId mSelectionSetId;
    std::unique_ptr<KoDbViewRepModelSpaceViewMgrContext> mModelSpaceContext;
    KoDbObjectId mBaseViewRepId;
    KoDbObjectIdArray mCreated{0, 8};
};

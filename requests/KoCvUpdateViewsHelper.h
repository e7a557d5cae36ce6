#pragma once
// The streamed job of a view update: the server recomputes the dirty views of
// a view tree and streams a block for each; every block updates its view rep
// on the layout of the first root's view.
//
// The dirty nodes' server views are collected on the main thread in prepare:
// the tree's views are the view reps the main thread updates while the
// worker's call runs.

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvStreamedJob.h"
#include "requests/KoCvViewRepNode.h"

#include <cstdint>
#include <vector>

class KoCvUpdateViewsHelper : public KoCvStreamedJob {
public:
    // The roots are not owned. The first root's view rep gives the layout.
    KoCvUpdateViewsHelper(std::uint32_t documentId, const KoCvViewRepNode::Nodes& roots);

    // E_POINTER for document 0; else collects the dirty views and lends the
    // interface.
    HRESULT prepare() override;
    // No server call when no view is dirty.
    HRESULT run() override;
    // Without a layout the block is ignored.
    HRESULT consume(KoDbViewRepHiddenLineData* block) override;

    std::uint32_t updatedCount() const { return mUpdated; }
    const KoDbObjectId& layoutId() const { return mLayoutId; }

private:
    KoCvViewRepNode::Nodes mRoots;
    std::uint32_t mDocumentId;
    KoDbObjectId mLayoutId;
    std::uint32_t mUpdated = 0;
    std::vector<std::uint64_t> mServerViewIds;
};

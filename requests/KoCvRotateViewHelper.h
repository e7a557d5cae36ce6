#pragma once
// The streamed job of a view's rotation: the server turns the view rep's
// server view (and the views that depend on it) to the view rep's rotation
// angle on the worker thread, and every block it streams back updates its
// view rep on the layout.
//
// What the call needs of the host drawing (the angle, the server view, the
// layout, the drawing's server document) is read on the main thread in
// prepare: the main thread applies the server's blocks to those same view
// reps while the worker's call runs, and nothing in this process would order
// a read on the worker before those writes.

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvStreamedJob.h"

#include <cstdint>

class KoCvRotateViewHelper : public KoCvStreamedJob {
public:
    explicit KoCvRotateViewHelper(const KoDbObjectId& viewRepId) : mViewRepId(viewRepId) {}

    // E_FAIL when the view rep does not open or its drawing has no
    // server-drawing wrapper; then the interface is lent as for every job.
    HRESULT prepare() override;
    // The server's rotation; E_FAIL when it fails.
    HRESULT run() override;
    // Updates the view rep the block names, on the view's layout.
    HRESULT consume(KoDbViewRepHiddenLineData* block) override;

    const KoDbObjectId& layoutId() const { return mLayoutId; }

private:
    KoDbObjectId mViewRepId;
    KoDbObjectId mLayoutId;
    double mAngle = 0.0;
    std::uint64_t mServerViewId = 0;
    std::uint32_t mDocumentId = 0;
    std::uint32_t mUpdated = 0;
};

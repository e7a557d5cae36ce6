#pragma once
// What every streamed job shares: before any thread starts, the current
// drawing manager lends its server interface to the transfer's worker thread
// as a thread cookie (inside the drawing-view server's activation context);
// the worker makes its server calls through that cookie inside the same
// context; the job hands the cookie back when it is destroyed. A job runs one
// transfer.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "requests/KoCvIMultiThreadable.h"
#include "shell/IKoCvScopeGuard.h"

#include <cstdint>
#include <memory>

class IKoCvDrawingMgr;

class KoCvStreamedJob : public KoCvIMultiThreadable {
public:
    KoCvStreamedJob() = default;
    KoCvStreamedJob(const KoCvStreamedJob&) = delete;
    KoCvStreamedJob& operator=(const KoCvStreamedJob&) = delete;
    ~KoCvStreamedJob() override;

    // Lends the interface; E_FAIL with the record of code 114 when the
    // drawing manager cannot.
    HRESULT prepare() override;

protected:
    // The drawing manager that lent the cookie; null before prepare.
    IKoCvDrawingMgr* drawingMgr() const { return mDrawingMgr; }
    void* cookie() const { return mCookie; }
    // The activation context for the worker's server calls, held for their
    // duration on the worker thread.
    std::unique_ptr<IKoCvScopeGuard> workerContext() const;
    // What the updating jobs do with a block: its view rep on the layout
    // takes it, counted in updated. Without a block or a layout nothing is
    // done; E_FAIL when the view rep does not take it.
    static HRESULT updateViewRep(const KoDbViewRepHiddenLineData* block,
                                 const KoDbObjectId& layoutId, std::uint32_t& updated);

private:
    KoString mManifestPath;
    IKoCvDrawingMgr* mDrawingMgr = nullptr;
    void* mCookie = nullptr;
};

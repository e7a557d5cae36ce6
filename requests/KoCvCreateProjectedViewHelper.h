#pragma once
// The streamed job that creates projected views around a parent view: on the
// worker thread one server call per placement, in order, each of which writes
// the new view's hidden-line block while it runs; on the main thread every
// block becomes a view rep on the layout, mapped to its server view.
//
// Blocks and placements pair by order: before each call its view's
// description goes into a queue, filled in full, and the k-th block takes the
// oldest description queued. A call that fails takes its own description back
// when no block took it yet, and ends the job; later placements are not sent.

#include "koge/KoGePoint3d.h"
#include "kout/KoArray.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvStreamedJob.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

class IKoCvBdrWrapper;

class KoCvCreateProjectedViewHelper : public KoCvStreamedJob {
public:
    using Placement = KoCvBaseProjectedViewRequestContext::Placement;
    using Placements = KoCvBaseProjectedViewRequestContext::Placements;

    // The template describes every new view but its centre (a projected view
    // whose parent, with its server view and centre, is set). The wrapper is
    // the drawing's server drawing; without one the job sends nothing.
    KoCvCreateProjectedViewHelper(IKoCvBdrWrapper* wrapper, const KoDbViewRepInfo& templateInfo,
                                  const Placements& placements);
    // The context's server drawing, description and placements.
    explicit KoCvCreateProjectedViewHelper(const KoCvBaseProjectedViewRequestContext& context);

    // Completes the description from the parent view rep when it does not
    // name the parent's server view (the server places a projected view from
    // the parent's centre), then lends the interface.
    HRESULT prepare() override;
    // One server call per placement of a zone other than the centre or none.
    HRESULT run() override;
    // The oldest queued view becomes a view rep; a block with none is ignored.
    HRESULT consume(KoDbViewRepHiddenLineData* block) override;

    // The view reps made, in the order their blocks came.
    const KoDbObjectIdArray& createdViewRepIds() const { return mCreated; }

private:
    using Pending = std::unique_ptr<KoDbViewRepInfo>;
    // A queued view and the number that names it while it waits.
    struct Queued {
        std::uint64_t serial;
        Pending info;
    };

    // The view's number.
    std::uint64_t queue(Pending info);
    Pending takePendingInfo();
    // Drops the numbered view only while it is still queued.
    void withdraw(std::uint64_t serial);

    IKoCvBdrWrapper* mWrapper;
    KoDbViewRepInfo mTemplate;
    Placements mPlacements;
    std::uint32_t mDocumentId = 0;
    std::mutex mQueueLock;
    std::deque<Queued> mQueue;
    std::uint64_t mLastSerial = 0;
    KoDbObjectIdArray mCreated{0, 8};
};

#pragma once
// The streamed job of a sheet's activation: the server makes the layout's
// sheet current and streams a block for each of the layout's views that it
// recomputes; every block updates its view rep on the layout.
//
// The layout's sheet and the server views of its view reps are read on the
// main thread in prepare: the main thread applies the server's blocks to
// those same view reps while the worker's call runs.

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvStreamedJob.h"

#include <cstdint>
#include <vector>

class KoCvActivateSheetHelper : public KoCvStreamedJob {
public:
    KoCvActivateSheetHelper(std::uint32_t documentId, const KoDbObjectId& layoutId,
                            const KoDbObjectIdArray& viewRepIds);

    // Reads the sheet and the server views (a view rep that does not open is
    // left out), then lends the interface.
    HRESULT prepare() override;
    HRESULT run() override;
    // Without a layout the block is ignored.
    HRESULT consume(KoDbViewRepHiddenLineData* block) override;

    std::uint32_t updatedCount() const { return mUpdated; }

private:
    std::uint32_t mDocumentId;
    KoDbObjectId mLayoutId;
    KoDbObjectIdArray mViewRepIds;
    std::uint32_t mUpdated = 0;
    std::uint32_t mSheetId = 0;
    std::vector<std::uint64_t> mServerViewIds;
};

#pragma once
// Request type 2: projected views of an existing view, placed as the context
// says; the context's description already names the parent and the projected
// type. The description takes the last view made.

#include "requests/KoCvViewComputeRequest.h"

class KoCvBaseProjectedViewRequestContext;

class KoCvCreateProjectedViewRequest : public KoCvViewComputeRequest {
public:
    static KoCvRequest* create();

    int requestType() override;
    // E_FAIL for document 0, without a context or description, or without
    // placements, before anything is asked of a back end.
    HRESULT execute(std::uint32_t documentId, std::int64_t& outValue) override;
    bool setContext(KoCvRequestContext* context) override;

    bool usesModelSpaceSource() override;
    bool usesMerrowSource() override;
    void collectModelSpaceSnapshotViews(KoDbObjectIdArray& viewRepIds) override;

    const KoDbObjectIdArray& createdViewRepIds() const { return mCreated; }

private:
    KoCvCreateProjectedViewRequest() = default;

    KoCvBaseProjectedViewRequestContext* mContext = nullptr;
    KoDbObjectIdArray mCreated{0, 8};
};

#pragma once
// The context of the requests that create or edit one view (types 1, 2, 6),
// and the base of the base-and-projected and cut-view contexts: the view's
// description, which the context owns, and the drawing's server drawing
// (not owned), filled when the request is prepared.

#include <memory>

#include "requests/KoCvRequestContext.h"

class IKoCvBdrWrapper;
class KoDbViewRepInfo;

class KoCvViewRequestContext : public KoCvRequestContext {
public:
    // With an empty description.
    KoCvViewRequestContext();
    ~KoCvViewRequestContext() override;
    KoCvViewRequestContext(const KoCvViewRequestContext&) = delete;
    KoCvViewRequestContext& operator=(const KoCvViewRequestContext&) = delete;

    IKoCvBdrWrapper* bdrWrapper() const { return mWrapper; }
    void setBdrWrapper(IKoCvBdrWrapper* wrapper) { mWrapper = wrapper; }
    KoDbViewRepInfo* viewRepInfo() const { return mInfo.get(); }

private:
    IKoCvBdrWrapper* mWrapper = nullptr;
    std::unique_ptr<KoDbViewRepInfo> mInfo;
};

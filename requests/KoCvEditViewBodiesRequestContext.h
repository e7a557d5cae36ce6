#pragma once
// The context of the requests that change how some bodies of one view are
// drawn (the section participation and the bodies' hidden lines): the view
// on the active layout and the server ids of the bodies.

#include <cstdint>
#include <vector>

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvRequestContext.h"

class IKoCvBdrWrapper;

class KoCvEditViewBodiesRequestContext : public KoCvRequestContext {
public:
    IKoCvBdrWrapper* bdrWrapper() const { return mWrapper; }
    void setBdrWrapper(IKoCvBdrWrapper* wrapper) { mWrapper = wrapper; }
    const KoDbObjectId& layoutId() const { return mLayoutId; }
    void setLayoutId(const KoDbObjectId& layoutId) { mLayoutId = layoutId; }
    const KoDbObjectId& viewRepId() const { return mViewRepId; }
    void setViewRepId(const KoDbObjectId& viewRepId) { mViewRepId = viewRepId; }
    std::vector<std::uint64_t>& bodyIds() { return mBodyIds; }
    const std::vector<std::uint64_t>& bodyIds() const { return mBodyIds; }

private:
    IKoCvBdrWrapper* mWrapper = nullptr;
    KoDbObjectId mLayoutId;
    KoDbObjectId mViewRepId;
    std::vector<std::uint64_t> mBodyIds;
};

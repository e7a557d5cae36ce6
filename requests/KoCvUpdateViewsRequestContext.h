#pragma once
// The context of the view update (type 5): the views to bring up to date on
// a layout, whether to recompute them even when clean, and, written by the
// request, how many it updated.

#include <cstdint>

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvRequestContext.h"

class IKoCvBdrWrapper;

class KoCvUpdateViewsRequestContext : public KoCvRequestContext {
public:
    IKoCvBdrWrapper* bdrWrapper() const { return mWrapper; }
    void setBdrWrapper(IKoCvBdrWrapper* wrapper) { mWrapper = wrapper; }
    KoDbObjectIdArray& viewRepIds() { return mViewRepIds; }
    const KoDbObjectIdArray& viewRepIds() const { return mViewRepIds; }
    const KoDbObjectId& layoutId() const { return mLayoutId; }
    void setLayoutId(const KoDbObjectId& layoutId) { mLayoutId = layoutId; }
    bool forceDirty() const { return mForceDirty; }
    void setForceDirty(bool force) { mForceDirty = force; }
    std::uint32_t updatedCount() const { return mUpdatedCount; }
    void setUpdatedCount(std::uint32_t count) { mUpdatedCount = count; }

private:
    IKoCvBdrWrapper* mWrapper = nullptr;
    KoDbObjectIdArray mViewRepIds;
    KoDbObjectId mLayoutId;
    bool mForceDirty = false;
    std::uint32_t mUpdatedCount = 0;
};

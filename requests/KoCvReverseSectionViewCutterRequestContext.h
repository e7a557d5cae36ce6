#pragma once
// The context of the flip of a section view's cutter (type 23).

#include "kodb/KoDbObjectId.h"
#include "requests/KoCvRequestContext.h"

class IKoCvBdrWrapper;

class KoCvReverseSectionViewCutterRequestContext : public KoCvRequestContext {
public:
    IKoCvBdrWrapper* bdrWrapper() const { return mWrapper; }
    void setBdrWrapper(IKoCvBdrWrapper* wrapper) { mWrapper = wrapper; }
    const KoDbObjectId& viewRepId() const { return mViewRepId; }
    void setViewRepId(const KoDbObjectId& viewRepId) { mViewRepId = viewRepId; }

private:
    IKoCvBdrWrapper* mWrapper = nullptr;
    KoDbObjectId mViewRepId;
};

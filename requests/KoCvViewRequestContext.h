#pragma once
// The context of the requests that create or edit one view (types 1, 2, 6),
// and the base of the cut-view context: the drawing, its server drawing (not
// owned; filled when the request is prepared) and the view's description,
// which the context owns.

#include "requests/KoCvRequestContext.h"

#include <memory>

class IKoCvBdrWrapper;
class KoDbDatabase;
class KoDbViewRepInfo;

class KoCvViewRequestContext : public KoCvRequestContext {
public:
    // With an empty description.
    KoCvViewRequestContext();
    ~KoCvViewRequestContext() override;
    KoCvViewRequestContext(const KoCvViewRequestContext&) = delete;
    KoCvViewRequestContext& operator=(const KoCvViewRequestContext&) = delete;

    KoDbDatabase* database() const { return mDatabase; }
    void setDatabase(KoDbDatabase* database) { mDatabase = database; }
    IKoCvBdrWrapper* bdrWrapper() const { return mWrapper; }
    void setBdrWrapper(IKoCvBdrWrapper* wrapper) { mWrapper = wrapper; }
    KoDbViewRepInfo* viewRepInfo() const { return mInfo.get(); }

private:
    KoDbDatabase* mDatabase = nullptr;
    IKoCvBdrWrapper* mWrapper = nullptr;
    std::unique_ptr<KoDbViewRepInfo> mInfo;
};

#pragma once
// The context of the sheet update (type 11): the layout, whether its block
// is evaluated after the sheet is activated, its views each with whether to
// recompute it even when clean, and the dimension associations the request
// caches while it runs, which the context owns.

#include <utility>
#include <vector>

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"
#include "requests/IKoCvDimAssocCache.h"
#include "requests/KoCvRequestContext.h"

class IKoCvBdrWrapper;

class KoCvUpdateSheetRequestContext : public KoCvRequestContext {
public:
    using View = std::pair<KoDbObjectId, bool>;
    using OwnedObjects = KoArray<IKoCvDimAssocCache*>;

    KoCvUpdateSheetRequestContext() = default;
    ~KoCvUpdateSheetRequestContext() override;
    KoCvUpdateSheetRequestContext(const KoCvUpdateSheetRequestContext&) = delete;
    KoCvUpdateSheetRequestContext& operator=(const KoCvUpdateSheetRequestContext&) = delete;

    IKoCvBdrWrapper* bdrWrapper() const { return mWrapper; }
    void setBdrWrapper(IKoCvBdrWrapper* wrapper) { mWrapper = wrapper; }
    const KoDbObjectId& layoutId() const { return mLayoutId; }
    void setLayoutId(const KoDbObjectId& layoutId) { mLayoutId = layoutId; }
    bool evaluateLayout() const { return mEvaluateLayout; }
    void setEvaluateLayout(bool evaluate) { mEvaluateLayout = evaluate; }
    std::vector<View>& views() { return mViews; }
    const std::vector<View>& views() const { return mViews; }
    // The views' ids, in order.
    KoDbObjectIdArray viewRepIds() const;

    const OwnedObjects& ownedObjects() const { return mOwned; }
    // Deletes the objects held before, except those given again, and holds
    // a copy of the array given (each object once).
    void setOwnedObjects(const OwnedObjects& objects);

private:
    IKoCvBdrWrapper* mWrapper = nullptr;
    KoDbObjectId mLayoutId;
    bool mEvaluateLayout = false;
    std::vector<View> mViews;
    OwnedObjects mOwned;
};

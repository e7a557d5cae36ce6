#pragma once
// The description of a view being created or edited: the server's view
// record plus where the view sits relative to its parent on the layout.

#include "koge/KoGePoint3d.h"
#include "requests/kobk/ViewData.h"

#include <cstdint>

class KoDbDatabase;

class KoDbViewRepInfo {
public:
    kobk::ViewData* viewData() { return &mViewData; }
    const kobk::ViewData* viewData() const { return &mViewData; }

    KoDbDatabase* database() const { return mDatabase; }
    void setDatabase(KoDbDatabase* database) { mDatabase = database; }

    // The parent's server view and its centre on the layout (host units).
    std::uint64_t parentViewBriskenId() const { return mParentViewId; }
    void setParentViewBriskenId(std::uint64_t viewId) { mParentViewId = viewId; }
    const KoGePoint3d& parentViewCenter() const { return mParentCentre; }
    void setParentViewCenter(const KoGePoint3d& centre) { mParentCentre = centre; }

    // The view's own centre on the layout (host units).
    const KoGePoint3d& center() const { return mCentre; }
    void setCenter(const KoGePoint3d& centre) { mCentre = centre; }

private:
    kobk::ViewData mViewData;
    KoDbDatabase* mDatabase = nullptr;
    std::uint64_t mParentViewId = 0;
    KoGePoint3d mParentCentre;
    KoGePoint3d mCentre;
};

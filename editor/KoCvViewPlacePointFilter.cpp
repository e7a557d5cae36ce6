/*
 * Ties the swap of input point filters to an object's lifetime: the constructor takes out the
 * filter it finds before registering its own, and the destructor undoes this in reverse order.
 */
#include "editor/KoCvViewPlacePointFilter.h"

#include "editor/KoCvViewJig.h"
#include "kocore/KoApDocManager.h"

KoCvViewPlacePointFilter::KoCvViewPlacePointFilter(KoCvViewJig* jig) : mJig(jig) {
    if (mJig == nullptr || mJig->document() == nullptr)
        return;
    KoEdInputPointManager* manager = mJig->document()->inputPointManager();
    mPrevious = manager->currentPointFilter();
    if (mPrevious != nullptr)
        manager->revokePointFilter(mPrevious);
    manager->registerPointFilter(this);
    mInstalled = true;
}

KoCvViewPlacePointFilter::~KoCvViewPlacePointFilter() {
    // A filter that was never installed has nothing to undo, and this test also keeps a null jig
    // from being dereferenced.
    if (!mInstalled || mJig->document() == nullptr)
        return;
    KoEdInputPointManager* manager = mJig->document()->inputPointManager();
    manager->revokePointFilter(this);
    if (mPrevious != nullptr) {
        manager->registerPointFilter(mPrevious);
        mPrevious = nullptr;
    }
}

int KoCvViewPlacePointFilter::processInputPoint(const KoEdInputPoint& input,
                                                KoEdInputPointFilterResult& result) {
    return mJig ? mJig->processInputPoint(input, result) : 0;
}

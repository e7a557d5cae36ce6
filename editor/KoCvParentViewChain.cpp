/*
 * Walks from a view to its parents one step per call, remembering each id met so that loops end.
 */
#include "editor/KoCvParentViewChain.h"

#include "requests/KoCvViewRepUtil.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <algorithm>

KoCvParentViewChain::KoCvParentViewChain(const KoDbViewRepInfo& start) {
    if (!start.viewRepId().isNull())
        mMet.push_back(start.viewRepId());
}

KoCvParentViewChain::Step KoCvParentViewChain::readParent(const KoDbViewRepInfo& info,
                                                          KoDbViewRepInfo& parent) {
    const KoDbObjectId parentId = info.parentViewRepId();
    if (parentId.isNull())
        return kNoParent;
    // The start's own view counts too, so at most 255 parents follow it.
    if (mMet.size() >= kMaxDepth || std::find(mMet.begin(), mMet.end(), parentId) != mMet.end())
        return kUnreadable;
    // Recorded before reading, so a failed parent is not tried again.
    mMet.push_back(parentId);
    return KoCvViewRepUtil::initialViewRepInfo(parentId, &parent, nullptr) ? kRead : kUnreadable;
}

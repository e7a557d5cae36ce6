/*
 * Saves the manager's context on construction, lets switchTo replace it any number of times, and
 * puts the saved one back on destruction. Nested scopes must therefore end in reverse order, and
 * the manager must outlive them.
 */
#include "velmirobj/KoDbViewRepModelSpaceViewMgrContextSwitcher.h"

#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

KoDbViewRepModelSpaceViewMgrContextSwitcher::KoDbViewRepModelSpaceViewMgrContextSwitcher(
    KoDbDatabase* database)
    : mManager(KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, true)) {
    if (mManager)
        mPrevious = mManager->mContext;
}

KoDbViewRepModelSpaceViewMgrContextSwitcher::~KoDbViewRepModelSpaceViewMgrContextSwitcher() {
    if (mManager)
        mManager->mContext = mPrevious;
}

void KoDbViewRepModelSpaceViewMgrContextSwitcher::switchTo(
    const KoDbViewRepModelSpaceViewMgrContext* context) {
    if (mManager)
        mManager->mContext = context;
}

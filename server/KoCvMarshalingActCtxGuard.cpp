/*
 * Pairs an enter on one context shared by every guard with a leave that hands back the activation
 * result and cookie from that enter.
 */
#include "server/KoCvMarshalingActCtxGuard.h"

#include "server/KoCvServerPaths.h"
#include "server/KoCvSharedActCtx.h"

namespace {
KoCvSharedActCtx gMarshalingContext;
}

KoCvMarshalingActCtxGuard::KoCvMarshalingActCtxGuard(const KoString& folder) : mFolder(folder) {
    mActivated =
        gMarshalingContext.enter(KoCvServerPaths::marshalingManifest(mFolder).str(), &mCookie);
}

KoCvMarshalingActCtxGuard::~KoCvMarshalingActCtxGuard() {
    gMarshalingContext.leave(mActivated != FALSE, mCookie);
}

/*
 * Enters one shared activation context on construction and leaves it on destruction, handing back
 * the flag and cookie it was given.
 */
#include "server/KoCvActCtxGuard.h"

#include "server/KoCvSharedActCtx.h"

namespace {
KoCvSharedActCtx gDrawingViewServerContext;
}

KoCvActCtxGuard::KoCvActCtxGuard(const KoString& manifestPath) : mManifestPath(manifestPath) {
    mActivated = gDrawingViewServerContext.enter(mManifestPath.str(), &mCookie);
}

KoCvActCtxGuard::~KoCvActCtxGuard() {
    // Runs even when enter answered false; the flag carries that outcome to leave.
    gDrawingViewServerContext.leave(mActivated, mCookie);
}

/*
 * Turns a description into an active context, keeping handle and cookie apart so that a failed
 * activation still gets its handle released.
 */
#include "server/KoCvScopedActCtx.h"

KoCvScopedActCtx::KoCvScopedActCtx(const ACTCTXW& description) {
    const HANDLE context = CreateActCtxW(&description);
    if (context == INVALID_HANDLE_VALUE)
        return;
    mContext = context;
    if (!ActivateActCtx(mContext, &mCookie))
        mCookie = 0;
}

// Deactivates before releasing, and clears both fields so a second call does nothing.
void KoCvScopedActCtx::release() {
    if (mCookie) {
        DeactivateActCtx(0, mCookie);
        mCookie = 0;
    }
    if (mContext) {
        ReleaseActCtx(mContext);
        mContext = nullptr;
    }
}

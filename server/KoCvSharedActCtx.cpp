/*
 * Opens and closes counted scopes over one Windows activation context: enter makes the context if
 * needed and counts itself in, leave counts itself out and undoes the activation.
 */
#include "server/KoCvSharedActCtx.h"

bool KoCvSharedActCtx::enter(const std::wstring& manifestPath, ULONG_PTR* cookie) {
    if (mContext.load() == INVALID_HANDLE_VALUE) {
        ACTCTXW description{};
        description.cbSize = sizeof description;
        description.lpSource = manifestPath.c_str();
        HANDLE expected = INVALID_HANDLE_VALUE;
        const HANDLE created = CreateActCtxW(&description);
        if (created != INVALID_HANDLE_VALUE && !mContext.compare_exchange_strong(expected, created))
            ReleaseActCtx(created); // another thread made it first
    }
    // Counted even when creation or activation fails, so each enter needs exactly one leave, given
    // the answer and cookie from that enter.
    const bool outermost = mDepth.fetch_add(1) == 0;
    const HANDLE context = mContext.load();
    return outermost && context != INVALID_HANDLE_VALUE && ActivateActCtx(context, cookie);
}

void KoCvSharedActCtx::leave(bool activated, ULONG_PTR cookie) {
    const bool outermost = mDepth.fetch_sub(1) == 1;
    if (outermost && activated)
        DeactivateActCtx(0, cookie);
}

#pragma once
// An activation context owned by one scope: created and activated on
// construction, deactivated and released when the scope ends.

#include "win/ActCtx.h"

class KoCvScopedActCtx {
public:
    // Activates the context when it could be created.
    explicit KoCvScopedActCtx(const ACTCTXW& description);
    ~KoCvScopedActCtx() { release(); }
    KoCvScopedActCtx(const KoCvScopedActCtx&) = delete;
    KoCvScopedActCtx& operator=(const KoCvScopedActCtx&) = delete;

    void release();

private:
    ULONG_PTR mCookie = 0;
    HANDLE mContext = nullptr;
};

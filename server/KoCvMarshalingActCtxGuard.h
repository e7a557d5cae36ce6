#pragma once
// Activates the server marshaling manifest context ("BriskenServerMarshaling.
// manifest" in the given folder) around calls on the server application
// object; made once, kept for the process, activated by the outermost guard.

#include "kout/KoString.h"

#include "win/WinTypes.h"

class KoCvMarshalingActCtxGuard {
public:
    explicit KoCvMarshalingActCtxGuard(const KoString& folder);
    ~KoCvMarshalingActCtxGuard();
    KoCvMarshalingActCtxGuard(const KoCvMarshalingActCtxGuard&) = delete;
    KoCvMarshalingActCtxGuard& operator=(const KoCvMarshalingActCtxGuard&) = delete;

private:
    ULONG_PTR mCookie = 0;
    BOOL mActivated = FALSE;
    KoString mFolder;
};

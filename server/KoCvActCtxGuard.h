#pragma once
// Activates the drawing-view server's manifest context for the calls that
// create, query or marshal the server's interfaces. The context is made at
// the first guard that can read the manifest and kept for the process; nested
// guards (counted process-wide) activate it once, in the outermost guard.

#include "kout/KoString.h"
#include "shell/IKoCvScopeGuard.h"

#include "win/WinTypes.h"

class KoCvActCtxGuard final : public IKoCvScopeGuard {
public:
    explicit KoCvActCtxGuard(const KoString& manifestPath);
    ~KoCvActCtxGuard() override;
    KoCvActCtxGuard(const KoCvActCtxGuard&) = delete;
    KoCvActCtxGuard& operator=(const KoCvActCtxGuard&) = delete;

private:
    ULONG_PTR mCookie = 0;
    bool mActivated = false;
    KoString mManifestPath;
};

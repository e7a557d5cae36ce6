#pragma once
// One process-wide activation context with a process-wide nesting depth: the
// context is created from its manifest at the first use that can read it
// (and retried until then), kept for the process, and activated only by the
// outermost of the nested scopes.

#include "win/ActCtx.h"

#include <atomic>
#include <string>

class KoCvSharedActCtx {
public:
    // Creates the context when missing, then activates it when no scope of
    // this kind is open; answers whether this scope activated it.
    bool enter(const std::wstring& manifestPath, ULONG_PTR* cookie);
    void leave(bool activated, ULONG_PTR cookie);

private:
    std::atomic<HANDLE> mContext{INVALID_HANDLE_VALUE};
    std::atomic<std::uint32_t> mDepth{0};
};

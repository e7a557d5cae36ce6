#pragma once
// Activation contexts: made from a manifest file or from the manifest resource
// of an executable, activated per thread on a stack, released by count. Every
// call is recorded so tests can see which context was active around a call.

#include "win/WinTypes.h"

#include <string>
#include <thread>
#include <vector>

using USHORT = std::uint16_t;
using LANGID = std::uint16_t;

inline constexpr DWORD ACTCTX_FLAG_RESOURCE_NAME_VALID = 0x008;

struct ACTCTXW {
    ULONG cbSize;
    DWORD dwFlags;
    const wchar_t* lpSource;
    USHORT wProcessorArchitecture;
    LANGID wLangId;
    const wchar_t* lpAssemblyDirectory;
    const wchar_t* lpResourceName;
    const wchar_t* lpApplicationName;
    HMODULE hModule;
};

inline const wchar_t* MAKEINTRESOURCEW(ULONG_PTR id) {
    return reinterpret_cast<const wchar_t*>(id);
}

// INVALID_HANDLE_VALUE when the source file cannot be read (or cbSize is wrong).
HANDLE CreateActCtxW(const ACTCTXW* context);
void AddRefActCtx(HANDLE context);
void ReleaseActCtx(HANDLE context);
BOOL ActivateActCtx(HANDLE context, ULONG_PTR* cookie);
// Only the context on top of the calling thread's stack can be deactivated.
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);

namespace kotest {

enum class ActCtxOp { create, createFailed, activate, deactivate, deactivateRefused, release };

struct ActCtxEvent {
    ActCtxOp op;
    std::wstring source; // the context's source file
    std::thread::id thread;
};

std::vector<ActCtxEvent> actCtxLog();
// Sources of the contexts active on the calling thread, outermost first.
std::vector<std::wstring> activeActCtxSources();
// Contexts created and not yet released.
int liveActCtxCount();
// Clears the log and the calling thread's stack; contexts stay, their owners hold them.
void resetActCtx();

} // namespace kotest

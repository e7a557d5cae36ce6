/*
 * Models the Windows activation-context calls in memory and logs them for tests. A context starts
 * with one reference, each activation adds one that its deactivation gives back, and the entry is
 * erased when the count reaches zero. One mutex guards the contexts, the log and the counters,
 * while each thread has its own stack of activations.
 */
#include "win/ActCtx.h"

#include "win/Utf16.h"

#include <fstream>
#include <map>
#include <mutex>

namespace {

struct Context {
    std::wstring source;
    int refs = 1;
};

struct ActiveEntry {
    HANDLE context;
    ULONG_PTR cookie;
};

std::mutex gMutex;
std::map<HANDLE, Context> gContexts;
std::vector<kotest::ActCtxEvent> gLog;
std::uintptr_t gNextHandle = 0x7000;
// Cookies start at 1 and only grow, so 0 is not handed out.
ULONG_PTR gNextCookie = 1;
thread_local std::vector<ActiveEntry> tActive;

void record(kotest::ActCtxOp op, const std::wstring& source) {
    // Callers must already hold gMutex; locking it again here could deadlock.
    gLog.push_back({op, source, std::this_thread::get_id()});
}

bool readable(const std::wstring& path) {
    std::ifstream file(win::toUtf8(path), std::ios::binary);
    return file.good();
}

std::wstring sourceOf(HANDLE context) {
    auto it = gContexts.find(context);
    return it == gContexts.end() ? std::wstring() : it->second.source;
}

} // namespace

HANDLE CreateActCtxW(const ACTCTXW* context) {
    std::lock_guard lock(gMutex);
    const std::wstring source = context && context->lpSource ? context->lpSource : L"";
    // A source must be named and open for reading. A refused call is logged with whatever name it
    // gave.
    if (!context || context->cbSize != sizeof(ACTCTXW) || source.empty() || !readable(source)) {
        record(kotest::ActCtxOp::createFailed, source);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(gNextHandle);
    gNextHandle += 4;
    gContexts[handle] = Context{source};
    record(kotest::ActCtxOp::create, source);
    return handle;
}

void AddRefActCtx(HANDLE context) {
    std::lock_guard lock(gMutex);
    auto it = gContexts.find(context);
    if (it != gContexts.end())
        ++it->second.refs;
}

void ReleaseActCtx(HANDLE context) {
    std::lock_guard lock(gMutex);
    auto it = gContexts.find(context);
    if (it == gContexts.end())
        return;
    // Logged before the count drops, because the erase below destroys the source text.
    record(kotest::ActCtxOp::release, it->second.source);
    if (--it->second.refs == 0)
        gContexts.erase(it);
}

BOOL ActivateActCtx(HANDLE context, ULONG_PTR* cookie) {
    std::lock_guard lock(gMutex);
    if (!cookie || !gContexts.count(context))
        return FALSE;
    // The activation's own reference keeps the context alive if its creator releases it early:
    // create gives 1, activate 2, release 1, and deactivate 0, which erases it.
    ++gContexts[context].refs;
    *cookie = gNextCookie++;
    tActive.push_back({context, *cookie});
    record(kotest::ActCtxOp::activate, gContexts[context].source);
    return TRUE;
}

BOOL DeactivateActCtx(DWORD, ULONG_PTR cookie) {
    std::lock_guard lock(gMutex);
    // Only the calling thread's latest activation can end. After cookies 1 and 2, ending 1 is
    // refused until 2 has ended.
    if (tActive.empty() || tActive.back().cookie != cookie) {
        record(kotest::ActCtxOp::deactivateRefused, L"");
        return FALSE;
    }
    const HANDLE context = tActive.back().context;
    tActive.pop_back();
    // The source is looked up before the reference is dropped, while the entry can still exist.
    record(kotest::ActCtxOp::deactivate, sourceOf(context));
    auto it = gContexts.find(context);
    if (it != gContexts.end() && --it->second.refs == 0)
        gContexts.erase(it);
    return TRUE;
}

namespace kotest {

std::vector<ActCtxEvent> actCtxLog() {
    std::lock_guard lock(gMutex);
    return gLog;
}

std::vector<std::wstring> activeActCtxSources() {
    std::lock_guard lock(gMutex);
    std::vector<std::wstring> sources;
    // Lists the calling thread's activations only, oldest first.
    for (const ActiveEntry& entry : tActive)
        sources.push_back(sourceOf(entry.context));
    return sources;
}

int liveActCtxCount() {
    std::lock_guard lock(gMutex);
    return static_cast<int>(gContexts.size());
}

void resetActCtx() {
    std::lock_guard lock(gMutex);
    // Contexts and counters are kept, so existing handles stay known and new ones do not repeat
    // them.
    gLog.clear();
    tActive.clear();
}

} // namespace kotest

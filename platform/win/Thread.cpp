/*
 * Runs Win32-style threads on pthreads, with a handle that becomes signalled when the thread's
 * routine returns. CreateThread shares one ThreadState between the new thread and the ThreadObject
 * behind the handle, so either may outlive the other. The thread stores its exit code and sets
 * done under the state's mutex, then wakes the waiters, which join it. The kotest functions inject
 * start failures and read counters.
 */
#include "win/Thread.h"

#include "win/Sync.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr DWORD kStillActive = 259;

std::atomic<int> gLive{0};
std::mutex gControlMutex;
int gStartsToFail = 0;
SIZE_T gLastStackSize = 0;

// One thread: its routine's end is what its handle signals. The first wait
// that sees the end joins it, so a thread waited for is really gone; one
// never waited for is detached when its last handle goes.
struct ThreadState {
    LPTHREAD_START_ROUTINE start = nullptr;
    void* parameter = nullptr;
    pthread_t thread{};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool joined = false;
    DWORD exitCode = kStillActive;

    // Call with the mutex held and done already true: the thread needs that mutex to set done, so
    // joining earlier would deadlock. The joined flag keeps a second wait from joining again.
    void joinLocked() {
        if (!joined) {
            pthread_join(thread, nullptr);
            joined = true;
        }
    }
};

class ThreadObject : public win::KernelObject {
public:
    explicit ThreadObject(std::shared_ptr<ThreadState> state) : mState(std::move(state)) {}
    ~ThreadObject() override {
        std::lock_guard lock(mState->mutex);
        if (!mState->joined)
            pthread_detach(mState->thread);
        mState->joined = true;
    }

    DWORD tryAcquire() override {
        std::lock_guard lock(mState->mutex);
        if (!mState->done)
            return WAIT_TIMEOUT;
        mState->joinLocked();
        return WAIT_OBJECT_0;
    }

    DWORD waitUntil(win::Deadline deadline) override {
        std::unique_lock lock(mState->mutex);
        if (!mState->ended.wait_until(lock, deadline, [&] { return mState->done; }))
            return WAIT_TIMEOUT;
        mState->joinLocked();
        return WAIT_OBJECT_0;
    }

    DWORD exitCode() {
        std::lock_guard lock(mState->mutex);
        return mState->exitCode;
    }

private:
    std::shared_ptr<ThreadState> mState;
};

// The argument is a heap-allocated shared_ptr that this thread now owns; it is copied, then
// deleted.
void* runThread(void* argument) {
    // The thread holds its state until it has said it ended.
    std::shared_ptr<ThreadState> state(*static_cast<std::shared_ptr<ThreadState>*>(argument));
    delete static_cast<std::shared_ptr<ThreadState>*>(argument);
    const DWORD code = state->start(state->parameter);
    {
        std::lock_guard lock(state->mutex);
        state->exitCode = code;
        state->done = true;
    }
    state->ended.notify_all();
    // Counted down before the thread returns, so once a wait has joined it, liveThreads no longer
    // includes it.
    --gLive;
    return nullptr;
}

// Records the requested size even for a start that then fails. With gStartsToFail at 2, the first
// call leaves 1 and passes, the second reaches 0 and fails, and later ones pass.
bool startFails(SIZE_T stackSize) {
    std::lock_guard lock(gControlMutex);
    gLastStackSize = stackSize;
    return gStartsToFail > 0 && --gStartsToFail == 0;
}

} // namespace

HANDLE CreateThread(void*, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD creationFlags, DWORD* threadId) {
    if (!start || creationFlags != 0 || startFails(stackSize))
        return nullptr;
    auto state = std::make_shared<ThreadState>();
    state->start = start;
    state->parameter = parameter;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    // Zero keeps the default size; a request below PTHREAD_STACK_MIN is raised to it.
    if (stackSize != 0)
        pthread_attr_setstacksize(
            &attributes, std::max<SIZE_T>(stackSize, static_cast<SIZE_T>(PTHREAD_STACK_MIN)));
    // The object exists before the thread, so the thread's end always finds it.
    const HANDLE handle = win::addHandle(std::make_shared<ThreadObject>(state));
    auto* argument = new std::shared_ptr<ThreadState>(state);
    // Counted before the start, since a short routine could finish and decrement before
    // pthread_create returns.
    ++gLive;
    const int started = pthread_create(&state->thread, &attributes, runThread, argument);
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        --gLive;
        delete argument;
        {
            std::lock_guard lock(state->mutex);
            // Must precede CloseHandle, or the ThreadObject destructor would detach a thread that
            // never existed.
            state->joined = true; // nothing to join or detach
        }
        CloseHandle(handle);
        return nullptr;
    }
    // Ids are a process-wide sequence from 1, not system thread ids; only successful starts that
    // ask for one use a number.
    if (threadId) {
        static std::atomic<DWORD> next{1};
        *threadId = next++;
    }
    return handle;
}

// Never blocks or joins: a running thread reports kStillActive.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    auto object = win::objectAs<ThreadObject>(thread);
    if (!object || !exitCode)
        return FALSE;
    *exitCode = object->exitCode();
    return TRUE;
}

namespace kotest {

void failThreadStart(int nth) {
    std::lock_guard lock(gControlMutex);
    gStartsToFail = nth;
}

int liveThreads() {
    return gLive;
}

SIZE_T lastThreadStackSize() {
    std::lock_guard lock(gControlMutex);
    return gLastStackSize;
}

// Leaves gLive alone, as it tracks threads that may still be running.
void resetThreads() {
    std::lock_guard lock(gControlMutex);
    gStartsToFail = 0;
    gLastStackSize = 0;
}

} // namespace kotest

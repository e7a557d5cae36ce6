#include "server/KoCvIpcTransfer.h"

#include "kopal/KoPal.h"
#include "server/KoCvIpcMappingView.h"
#include "server/KoCvIpcRecords.h"
#include "server/KoCvServerProcessWatch.h"
#include "shell/KoCvErrorList.h"
#include "win/Com.h"
#include "win/Process.h"
#include "win/Sync.h"
#include "win/Thread.h"

#include <chrono>

namespace {

constexpr const wchar_t* kFullEventName = L"Local_IPCSMFullEvent";
constexpr const wchar_t* kEmptyEventName = L"Local_IPCSMEmptyEvent";
constexpr SIZE_T kThreadStackBytes = 0x100000;
// How often a wait comes back to look again; no wait is left to the
// platform's own limit, which would end a long server call's stream.
constexpr DWORD kWaitSliceMs = 250;
// The single read follows a server call that has returned: its block is
// written by then, or comes soon after.
constexpr std::chrono::seconds kSingleBlockLimit{30};

using namespace KoCvIpcRecords;

void record(KoCv::ErrorStatus code, int line) {
    KoCv::addError(code, kFile, line);
}

HANDLE makeEvent(BOOL manualReset, BOOL initiallySet, const wchar_t* name) {
    const HANDLE event = CreateEventW(nullptr, manualReset, initiallySet, name);
    if (!event)
        record(KoCv::eOpenEventFailed, kEventNotCreated);
    return event;
}

// Until the thread has ended; a handle that cannot be waited on ends the wait.
void waitForThread(HANDLE thread) {
    while (thread && WaitForSingleObject(thread, kWaitSliceMs) == WAIT_TIMEOUT) {
    }
}

// The full event, while the server runs, up to the limit; a block written
// just before the server ended still counts.
bool waitForFullEvent(HANDLE full) {
    const KoCvServerProcessWatch server;
    const HANDLE waits[] = {full, server.handle()};
    const DWORD count = server.handle() ? 2 : 1;
    const auto deadline = std::chrono::steady_clock::now() + kSingleBlockLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, kWaitSliceMs);
        if (woke == WAIT_OBJECT_0)
            return true;
        if (woke != WAIT_TIMEOUT)
            return WaitForSingleObject(full, 0) == WAIT_OBJECT_0;
    }
    return false;
}

// Waits at the end of its scope until the threads have ended.
struct ThreadsJoined {
    HANDLE reader;
    HANDLE worker;
    ~ThreadsJoined() {
        waitForThread(reader);
        waitForThread(worker);
    }
};

// Sets the busy flag for the scope and puts back what it was.
class BusyScope {
public:
    BusyScope() : mWas(KoCvIpcTransfer::msBusy) { KoCvIpcTransfer::msBusy = true; }
    ~BusyScope() { KoCvIpcTransfer::msBusy = mWas; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool mWas;
};

} // namespace

bool KoCvIpcTransfer::msBusy = false;

KoCvIpcTransfer::KoCvIpcTransfer(KoCvIMultiThreadable* job) : mJob(job) {
    // In this order; each after the one before was made.
    mObjectsMade = (mFullEvent = makeEvent(FALSE, FALSE, kFullEventName)) &&
                   (mEmptyEvent = makeEvent(FALSE, TRUE, kEmptyEventName)) &&
                   (mWorkerExitEvent = makeEvent(TRUE, FALSE, nullptr)) &&
                   (mReaderExitEvent = makeEvent(TRUE, FALSE, nullptr)) &&
                   (mNewDataEvent = makeEvent(FALSE, FALSE, nullptr));
    if (mObjectsMade) {
        mDataMutex = CreateMutexW(nullptr, FALSE, nullptr);
        if (!mDataMutex) {
            record(KoCv::eOpenMutexFailed, kMutexNotCreated);
            mObjectsMade = false;
        }
    }
}

KoCvIpcTransfer::~KoCvIpcTransfer() {
    mQueue.clear();
    for (HANDLE handle : {mFullEvent, mEmptyEvent, mWorkerExitEvent, mReaderExitEvent,
                          mNewDataEvent, mDataMutex, mThread1, mThread2})
        if (handle)
            CloseHandle(handle);
}

std::wstring KoCvIpcTransfer::mappingName() {
    std::wstring name = L"Local_BriskenCorvaneIPC";
    if (koIsMerrowDoc())
        name += L"/" + std::to_wstring(GetCurrentProcessId());
    return name;
}

bool KoCvIpcTransfer::run() {
    if (!mJob || !mObjectsMade || mThread1 || mThread2)
        return false;
    if (FAILED(mJob->prepare()))
        return false;
    const BusyScope busy;
    const KoCvServerProcessWatch server;
    mServerProcess = server.handle();
    mMappingName = mappingName();
    // The reader starts first, so a worker that cannot start leaves no server
    // call behind whose blocks nobody reads.
    mThread2 = CreateThread(nullptr, kThreadStackBytes, readerThreadProc, this, 0, nullptr);
    if (!mThread2)
        return failStart(false);
    mThread1 = CreateThread(nullptr, kThreadStackBytes, workerThreadProc, this, 0, nullptr);
    if (!mThread1)
        return failStart(true);
    {
        // Also when a consume throws, nothing leaves run while a thread still
        // uses the transfer.
        const ThreadsJoined joined{mThread2, mThread1};
        consumeLoop();
    }
    return SUCCEEDED(mJobResult);
}

bool KoCvIpcTransfer::failStart(bool readerStarted) {
    record(KoCv::eGeneralError, kThreadNotStarted);
    if (readerStarted) {
        SetEvent(mWorkerExitEvent);
        waitForThread(mThread2);
        ResetEvent(mReaderExitEvent);
    }
    return false;
}

DWORD KoCvIpcTransfer::workerThreadProc(void* transfer) {
    auto& self = *static_cast<KoCvIpcTransfer*>(transfer);
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        self.mJobResult = self.mJob->run();
    } catch (...) {
        self.mJobResult = E_UNEXPECTED; // nothing may leave a thread
    }
    SetEvent(self.mWorkerExitEvent);
    if (SUCCEEDED(apartment))
        CoUninitialize();
    return 1;
}

DWORD KoCvIpcTransfer::readerThreadProc(void* transfer) {
    static_cast<KoCvIpcTransfer*>(transfer)->readBlocks();
    return 1;
}

void KoCvIpcTransfer::readBlocks() {
    // Opened at the first block and kept: a block written just before the
    // server ended can still be read, and no block pays for a new view.
    std::unique_ptr<KoCvIpcMappingView> view;
    // The full event first: with both set, a block written before the
    // server's call returned is still taken.
    const HANDLE waits[] = {mFullEvent, mWorkerExitEvent, mServerProcess};
    DWORD count = mServerProcess ? 3 : 2;
    for (;;) {
        const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, kWaitSliceMs);
        if (woke == WAIT_TIMEOUT)
            continue;
        if (woke == WAIT_OBJECT_0) {
            takeBlock(view);
            continue;
        }
        // A server that ended writes nothing more; its call ends with it.
        if (woke == WAIT_OBJECT_0 + 2) {
            count = 2;
            continue;
        }
        break;
    }
    SetEvent(mReaderExitEvent);
    ResetEvent(mWorkerExitEvent);
}

void KoCvIpcTransfer::takeBlock(std::unique_ptr<KoCvIpcMappingView>& view) {
    if (!view || !view->isOpen())
        view = std::make_unique<KoCvIpcMappingView>(mMappingName);
    if (auto block = view->readBlock()) {
        if (lockQueue()) {
            mQueue.push_back(std::move(block));
            ReleaseMutex(mDataMutex);
        } else {
            record(KoCv::eOpenMutexFailed, kQueueNotLocked);
        }
    }
    // Also after a block that could not be read: the stream goes on.
    SetEvent(mEmptyEvent);
    SetEvent(mNewDataEvent);
}

bool KoCvIpcTransfer::lockQueue() const {
    for (;;) {
        const DWORD taken = WaitForSingleObject(mDataMutex, kWaitSliceMs);
        if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED_0)
            return true;
        if (taken != WAIT_TIMEOUT)
            return false;
    }
}

std::unique_ptr<KoDbViewRepHiddenLineData> KoCvIpcTransfer::takeQueued() {
    if (!lockQueue())
        return nullptr;
    std::unique_ptr<KoDbViewRepHiddenLineData> block;
    if (!mQueue.empty()) {
        block = std::move(mQueue.front());
        mQueue.pop_front();
    }
    ReleaseMutex(mDataMutex);
    return block;
}

void KoCvIpcTransfer::consumeQueued() {
    // Each wake takes the whole queue: several blocks may have come on one signal.
    while (auto block = takeQueued())
        mJob->consume(block.get());
}

void KoCvIpcTransfer::consumeLoop() {
    const HANDLE waits[] = {mNewDataEvent, mReaderExitEvent};
    for (;;) {
        const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, kWaitSliceMs);
        if (woke == WAIT_TIMEOUT)
            continue;
        if (woke != WAIT_OBJECT_0)
            break;
        consumeQueued();
    }
    // Once the reader has ended nothing is appended any more.
    waitForThread(mThread2);
    ResetEvent(mReaderExitEvent);
    consumeQueued();
}

KoDbViewRepHiddenLineData* KoCvIpcTransfer::readBlock() {
    const KoCvIpcMappingView view(mappingName());
    return view.readBlock().release();
}

KoDbViewRepHiddenLineData* KoCvIpcTransfer::readSingleBlock() {
    const HANDLE full = OpenEventW(EVENT_ALL_ACCESS, FALSE, kFullEventName);
    if (!full) {
        record(KoCv::eOpenEventFailed, kFullEventNotOpened);
        return nullptr;
    }
    if (!waitForFullEvent(full)) {
        record(KoCv::eReadServerDataFailed, kNoBlockCame);
        CloseHandle(full);
        return nullptr;
    }
    std::unique_ptr<KoDbViewRepHiddenLineData> block(readBlock());
    const HANDLE empty = OpenEventW(EVENT_ALL_ACCESS, FALSE, kEmptyEventName);
    if (!empty) {
        record(KoCv::eOpenEventFailed, kEmptyEventNotOpened);
        CloseHandle(full);
        return nullptr;
    }
    SetEvent(empty);
    CloseHandle(empty);
    CloseHandle(full);
    return block.release();
}

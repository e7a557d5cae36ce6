#pragma once
// The model server hands the hidden-line blocks of computed views over through
// a named shared-memory block, one view at a time. Two ways read them:
// - readSingleBlock, on the main thread, after a server call that writes
//   exactly one block (a new base, section or detail view);
// - a transfer, for a server call that writes many: a worker thread makes the
//   job's server call, a reader thread queues each block as the server writes
//   it, and the calling thread hands every queued block to the job, in order.
// A request builds a transfer on its stack, runs it once and destroys it.
//
// Every wait has an end: they come back in slices, the reader and the single
// read also watch the server process, and run joins both threads before it
// returns.
// The transfer's own events and mutex have no name, so two hosts cannot wake
// or block each other; the server's mapping and its two events keep theirs.

#include "requests/KoCvIMultiThreadable.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "win/WinTypes.h"

#include <deque>
#include <memory>
#include <string>

class KoCvIpcMappingView;

class KoCvIpcTransfer {
public:
    // True while run runs. The host-event handlers hold back while it is set.
    static bool msBusy;

    // Makes (or opens) the full event, the empty event, the worker-exit and
    // reader-exit events, the new-data event and the queue's mutex; one that
    // cannot be made is recorded, and run then fails at once.
    explicit KoCvIpcTransfer(KoCvIMultiThreadable* job);
    // Destroys every block still queued.
    ~KoCvIpcTransfer();
    KoCvIpcTransfer(const KoCvIpcTransfer&) = delete;
    KoCvIpcTransfer& operator=(const KoCvIpcTransfer&) = delete;

    // The whole transfer, on the calling thread: true when the job's run did
    // not fail. False at once without a job, when an object above could not be
    // made or the job's prepare failed (no thread started, the busy flag left
    // alone), or when a thread could not start. Blocks that arrived are
    // consumed also when the job failed.
    bool run();

    // Waits for the block of a server call that writes one; the caller owns
    // it. Null after an error record, also when the server ended, or did not
    // write within the limit, without a block.
    static KoDbViewRepHiddenLineData* readSingleBlock();
    // The block in the mapping now, without waiting; null after an error record.
    static KoDbViewRepHiddenLineData* readBlock();
    // "Local_BriskenCorvaneIPC"; in cloud-model mode followed by "/" and this
    // process's id.
    static std::wstring mappingName();

private:
    // Thread 1: the job's run in a single-threaded apartment.
    static DWORD workerThreadProc(void* transfer);
    // Thread 2: reads each block the server writes into the queue.
    static DWORD readerThreadProc(void* transfer);
    void readBlocks();
    void takeBlock(std::unique_ptr<KoCvIpcMappingView>& view);
    // Hands every queued block to the job until the reader has ended.
    void consumeLoop();
    // Hands the queued blocks to the job until the queue is empty.
    void consumeQueued();
    std::unique_ptr<KoDbViewRepHiddenLineData> takeQueued();
    bool lockQueue() const;
    // A failure to start a thread: ends whatever was started.
    bool failStart(bool readerStarted);

    HANDLE mThread1 = nullptr;
    HANDLE mFullEvent = nullptr;
    HANDLE mEmptyEvent = nullptr;
    HANDLE mWorkerExitEvent = nullptr;
    HANDLE mThread2 = nullptr;
    HANDLE mDataMutex = nullptr;
    HANDLE mNewDataEvent = nullptr;
    HANDLE mReaderExitEvent = nullptr;
    KoCvIMultiThreadable* mJob = nullptr;
    std::deque<std::unique_ptr<KoDbViewRepHiddenLineData>> mQueue;
    HRESULT mJobResult = S_OK;
    // Set on the calling thread before the threads start.
    bool mObjectsMade = false;
    HANDLE mServerProcess = nullptr;
    std::wstring mMappingName;
};

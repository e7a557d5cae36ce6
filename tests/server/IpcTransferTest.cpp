// The shared-memory transfer against the real stand-in server: a job of the
// test's own makes a streamed view update through its cookie on the worker
// thread, and every block the server writes reaches the job's consume on the
// calling thread, in order, whatever the server does with its blocks.

#include "OperationsFixture.h"

#include "requests/IKoCvRequestBackEnd.h"
#include "server/KoCvIpcTransfer.h"
#include "win/Com.h"
#include "win/Thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using kotest::BlockAction;
using Records = std::vector<std::tuple<int, std::string, int>>;

std::uint32_t emptyEventSignals() {
    return kotest::objectCounts(L"Local_IPCSMEmptyEvent").signals;
}

// Updates the views on the worker thread through its cookie and keeps, per
// block consumed, its view key and whether the server call had returned.
class UpdateJob final : public KoCvIMultiThreadable {
public:
    UpdateJob(BrkDrawingManagerCOM& client, std::uint32_t doc, std::vector<std::uint64_t> views)
        : mClient(client), mDoc(doc), mViews(std::move(views)) {}
    ~UpdateJob() override {
        if (mCookie)
            mClient.releaseMarshalInterThreadDrawingManager(mCookie);
    }

    HRESULT prepare() override {
        ++prepared;
        busyAtPrepare = KoCvIpcTransfer::msBusy;
        emptySignalsAtPrepare = emptyEventSignals();
        if (failPrepare)
            return E_FAIL;
        return mClient.addMarshalInterThreadDrawingManager(&mCookie) == KoCv::eOk ? S_OK : E_FAIL;
    }

    HRESULT run() override {
        ++ran;
        // Only a single-threaded apartment refuses to become a multithreaded one.
        apartmentProbe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(apartmentProbe))
            CoUninitialize();
        const HRESULT hr = mClient.updateView(mDoc, mViews, mCookie);
        returned = true;
        return hr;
    }

    HRESULT consume(KoDbViewRepHiddenLineData* block) override {
        KoHiddenLineBlock decoded;
        const bool read = block && KoHiddenLineBlock::fromBytes(block->data(), block->size(),
                                                                decoded) == KoKernel::Status::kOk;
        keys.push_back(read ? decoded.viewKey : 0);
        beforeReturn.push_back(!returned);
        busyWhileConsuming = busyWhileConsuming && KoCvIpcTransfer::msBusy;
        if (keys.size() == 1 && waitInFirstConsume)
            waitUntilReaderQueued(static_cast<std::uint32_t>(mViews.size()));
        return S_OK;
    }

    // Until the reader has taken the count-th block of the stream (it sets
    // the empty event after each), so the later ones wait in the queue.
    void waitUntilReaderQueued(std::uint32_t count) const {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (emptyEventSignals() < emptySignalsAtPrepare + count && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    bool failPrepare = false;
    bool waitInFirstConsume = false;
    int prepared = 0;
    std::atomic<int> ran{0};
    std::atomic<bool> returned{false};
    HRESULT apartmentProbe = E_UNEXPECTED;
    bool busyAtPrepare = true;
    bool busyWhileConsuming = true;
    std::uint32_t emptySignalsAtPrepare = 0;
    std::vector<std::uint64_t> keys;
    std::vector<bool> beforeReturn;

private:
    BrkDrawingManagerCOM& mClient;
    std::uint32_t mDoc;
    std::vector<std::uint64_t> mViews;
    void* mCookie = nullptr;
};

class IpcTransferTest : public OperationsFixture {
protected:
    void TearDown() override {
        kotest::resetThreads();
        kotest::resetSync();
        OperationsFixture::TearDown();
    }

    // A base view and two views projected from it (views 1 to 3, written by
    // the server's first three calls with blocks); the update of all three
    // is then the fourth.
    std::uint32_t makeThreeViews() {
        connect();
        const auto d = makeDrawing();
        for (const auto& [zone, point] :
             {std::pair{1, KoGePoint3d{250, 100, 0}}, std::pair{3, KoGePoint3d{100, 250, 0}}}) {
            std::uint64_t view = 0;
            EXPECT_EQ(mClient.addProjectedView(d.doc, d.view, zone, point, &view, nullptr), S_OK);
            KoHiddenLineBlock block;
            EXPECT_TRUE(readBlock(block));
        }
        return d.doc;
    }
};

// One row: what the server does with the blocks of the update (its fourth
// call with blocks), and what the transfer must give.
struct Row {
    const char* name;
    std::vector<kotest::ServerBlock> blocks;
    std::vector<std::uint64_t> keys; // consumed, in order
    bool result;
    Records records;
    bool consumedBeforeReturn = false; // every block before the server call returned
    bool hangs = false;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Records kNone;
const Records kBeyondView{{KoCv::eReadServerDataFailed, "InterProcCommUtil", 618}};

const Row kRows[] = {
    // The first consume holds the main thread until the reader has queued
    // all three; the call returns a second after the third.
    {"ThreeQuickBlocksOnOneWake",
     {{4, 3, BlockAction::delayAfter, std::chrono::milliseconds(1000)}},
     {1, 2, 3},
     true,
     kNone,
     true},
    {"LastBlockJustBeforeTheCallReturns",
     {{4, 3, BlockAction::delayBefore, std::chrono::milliseconds(300)}},
     {1, 2, 3},
     true,
     kNone},
    {"NoBlock",
     {{4, 1, BlockAction::skip}, {4, 2, BlockAction::skip}, {4, 3, BlockAction::skip}},
     {},
     true,
     kNone},
    {"FailureAfterOneBlock", {{4, 1, BlockAction::failAfter}}, {1}, false, kNone},
    {"ExtraBlock", {{4, 2, BlockAction::extra}}, {1, 2, 2, 3}, true, kNone},
    {"OversizedCount", {{4, 2, BlockAction::oversized}}, {1, 3}, true, kBeyondView},
    {"ServerKilledAfterBlockTwoOfThree", {{4, 2, BlockAction::exitAfter}}, {1, 2}, false, kNone},
    {"ServerHangsAfterBlockTwo",
     {{4, 2, BlockAction::hangAfter}},
     {1, 2},
     false,
     kNone,
     false,
     true},
};

class IpcTransferStreamTest : public IpcTransferTest, public ::testing::WithParamInterface<Row> {};

TEST_P(IpcTransferStreamTest, ConsumesWhatTheServerWroteInOrderAndEndsInBoundedTime) {
    const Row& row = GetParam();
    kotest::setServerBlocks(row.blocks);
    // A hung server counts as gone once its call is unanswered this long.
    if (row.hangs)
        kotest::setTransportTimeout(std::chrono::milliseconds(500));
    const std::uint32_t doc = makeThreeViews();
    const HANDLE server = openServer();
    ASSERT_NE(server, nullptr);
    KoCv::errorStack().clear();

    UpdateJob job(mClient, doc, {1, 2, 3});
    job.waitInFirstConsume = row.consumedBeforeReturn;
    const auto start = Clock::now();
    bool result = !row.result;
    {
        KoCvIpcTransfer transfer(&job);
        result = transfer.run();
    }
    const auto took = Clock::now() - start;

    EXPECT_EQ(result, row.result);
    EXPECT_EQ(job.keys, row.keys);
    EXPECT_LT(took, std::chrono::seconds(5)) << "no wait on a time-out of its own";
    EXPECT_EQ(errors(), row.records);
    EXPECT_EQ(kotest::liveThreads(), 0) << "both threads have ended";
    EXPECT_EQ(job.apartmentProbe, RPC_E_CHANGED_MODE)
        << "the worker is a single-threaded apartment";
    EXPECT_EQ(kotest::lastThreadStackSize(), 0x100000u);
    EXPECT_FALSE(job.busyAtPrepare);
    EXPECT_TRUE(job.busyWhileConsuming);
    EXPECT_FALSE(KoCvIpcTransfer::msBusy);
    if (row.consumedBeforeReturn) {
        EXPECT_EQ(job.beforeReturn, std::vector<bool>(row.keys.size(), true))
            << "each wake takes every queued block";
    }
    if (row.hangs)
        TerminateProcess(server, 1);
    CloseHandle(server);
}

INSTANTIATE_TEST_SUITE_P(ServerBlocks, IpcTransferStreamTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IpcTransferTest, FailingPrepareStartsNothingAndLeavesTheBusyFlag) {
    const std::uint32_t doc = makeThreeViews();
    UpdateJob job(mClient, doc, {1, 2, 3});
    job.failPrepare = true;
    KoCvIpcTransfer transfer(&job);
    EXPECT_FALSE(transfer.run());
    EXPECT_EQ(job.prepared, 1);
    EXPECT_EQ(job.ran, 0);
    EXPECT_TRUE(job.keys.empty());
    EXPECT_FALSE(job.busyAtPrepare);
    EXPECT_FALSE(KoCvIpcTransfer::msBusy);
    EXPECT_EQ(kotest::lastThreadStackSize(), 0u) << "no thread was asked for";
    EXPECT_EQ(kotest::liveThreads(), 0);
    EXPECT_TRUE(errors().empty());
    // The server was asked for nothing, and serves the next update at once.
    std::uint64_t view = 0;
    EXPECT_EQ(mClient.addProjectedView(doc, 1, 6, {100, -50, 0}, &view, nullptr), S_OK);
    EXPECT_NE(std::unique_ptr<KoDbViewRepHiddenLineData>(KoCvIpcTransfer::readSingleBlock()),
              nullptr);
}

TEST_F(IpcTransferTest, TheRequestLayersBackEndRunsTheTransferAndTheSingleRead) {
    const std::uint32_t doc = makeThreeViews();
    UpdateJob job(mClient, doc, {3, 1});
    EXPECT_TRUE(IKoCvRequestBackEnd::get().runIpcTransfer(job));
    EXPECT_EQ(job.keys, (std::vector<std::uint64_t>{3, 1}));
    std::uint64_t view = 0;
    EXPECT_EQ(mClient.addProjectedView(doc, 1, 6, {100, -50, 0}, &view, nullptr), S_OK);
    const std::unique_ptr<KoDbViewRepHiddenLineData> block(
        IKoCvRequestBackEnd::get().readSingleBlock());
    ASSERT_NE(block, nullptr);
    KoHiddenLineBlock decoded;
    ASSERT_EQ(KoHiddenLineBlock::fromBytes(block->data(), block->size(), decoded),
              KoKernel::Status::kOk);
    EXPECT_EQ(decoded.viewKey, view);
    EXPECT_TRUE(errors().empty());
}

TEST_F(IpcTransferTest, WithoutAJobNothingRuns) {
    KoCvIpcTransfer transfer(nullptr);
    EXPECT_FALSE(transfer.run());
    EXPECT_FALSE(KoCvIpcTransfer::msBusy);
}

// What the transfer cannot make ends it with a failure and its record before
// the job runs; no server is needed for that.
struct SetUpFault {
    const char* name;
    std::function<void()> inject;
    Records records;
    int prepared; // the job's prepare runs only when every object was made
};

void PrintTo(const SetUpFault& fault, std::ostream* out) {
    *out << fault.name;
}

const Records kEventRecord{{KoCv::eOpenEventFailed, "InterProcCommUtil", 131}};
const Records kMutexRecord{{KoCv::eOpenMutexFailed, "InterProcCommUtil", 148}};
const Records kThreadRecord{{KoCv::eGeneralError, "InterProcCommUtil", 236}};

const SetUpFault kSetUpFaults[] = {
    {"FullEvent", [] { kotest::failSyncObject(L"Local_IPCSMFullEvent"); }, kEventRecord, 0},
    {"EmptyEvent", [] { kotest::failSyncObject(L"Local_IPCSMEmptyEvent"); }, kEventRecord, 0},
    {"WorkerExitEvent", [] { kotest::failUnnamedSyncObject(1); }, kEventRecord, 0},
    {"ReaderExitEvent", [] { kotest::failUnnamedSyncObject(2); }, kEventRecord, 0},
    {"NewDataEvent", [] { kotest::failUnnamedSyncObject(3); }, kEventRecord, 0},
    {"DataMutex", [] { kotest::failUnnamedSyncObject(4); }, kMutexRecord, 0},
    {"ReaderThread", [] { kotest::failThreadStart(1); }, kThreadRecord, 1},
    {"WorkerThread", [] { kotest::failThreadStart(2); }, kThreadRecord, 1},
};

class IpcTransferSetUpTest : public IpcTransferTest,
                             public ::testing::WithParamInterface<SetUpFault> {};

// A job that makes no server call.
class QuietJob final : public KoCvIMultiThreadable {
public:
    HRESULT prepare() override {
        ++prepared;
        return S_OK;
    }
    HRESULT run() override {
        ++ran;
        return S_OK;
    }
    HRESULT consume(KoDbViewRepHiddenLineData*) override {
        ++consumed;
        return S_OK;
    }
    int prepared = 0;
    std::atomic<int> ran{0};
    int consumed = 0;
};

TEST_P(IpcTransferSetUpTest, FailsWithItsRecordAndLeavesNoThread) {
    const SetUpFault& fault = GetParam();
    QuietJob job;
    fault.inject();
    {
        KoCvIpcTransfer transfer(&job);
        EXPECT_FALSE(transfer.run());
    }
    EXPECT_EQ(errors(), fault.records);
    EXPECT_EQ(job.prepared, fault.prepared);
    EXPECT_EQ(job.ran, 0);
    EXPECT_FALSE(KoCvIpcTransfer::msBusy);
    EXPECT_EQ(kotest::liveThreads(), 0);

    // Once nothing fails, the same job runs.
    kotest::resetSync();
    kotest::resetThreads();
    KoCv::errorStack().clear();
    KoCvIpcTransfer again(&job);
    EXPECT_TRUE(again.run());
    EXPECT_EQ(job.ran, 1);
    EXPECT_EQ(job.consumed, 0);
    EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Objects, IpcTransferSetUpTest, ::testing::ValuesIn(kSetUpFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

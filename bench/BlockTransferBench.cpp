// The shared-memory channel from the stand-in model server to the module,
// next to memcpy of the same bytes in the same run. The server writes 1 MiB
// filler blocks straight into its mapping; the module's transfer reads each
// out on its reader thread and hands it to a job that keeps nothing.
// Counters:
// - end_to_end_ratio: memcpy time of the bytes streamed over the time of the
//   whole transfer (two copies in series bound it near 0.5);
// - read_ratio: memcpy time of one block over the module's read of it from
//   a mapped view;
// - round_trips_per_block: event round trips between the processes per
//   block (the server waiting on the empty event and the module on the full
//   one make one).

#include "kocore/KoInteropPath.h"
#include "modelserver/testing.h"
#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvIpcMappingView.h"
#include "server/KoCvIpcTransfer.h"
#include "win/Com.h"
#include "win/Library.h"
#include "win/Sync.h"
#include "win/Utf16.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBlockBytes = 1u << 20;
constexpr int kBlocksPerTransfer = 32;

// A server call made through the job's cookie on the transfer's worker thread.
class CallJob final : public KoCvIMultiThreadable {
public:
    CallJob(BrkDrawingManagerCOM& client, std::function<HRESULT(void* cookie)> call)
        : mClient(client), mCall(std::move(call)) {}
    ~CallJob() override {
        if (mCookie)
            mClient.releaseMarshalInterThreadDrawingManager(mCookie);
    }
    HRESULT prepare() override {
        return mClient.addMarshalInterThreadDrawingManager(&mCookie) == KoCv::eOk ? S_OK : E_FAIL;
    }
    HRESULT run() override { return mCall(mCookie); }
    HRESULT consume(KoDbViewRepHiddenLineData* block) override {
        bytes += block->size();
        return S_OK;
    }
    std::size_t bytes = 0;

private:
    BrkDrawingManagerCOM& mClient;
    std::function<HRESULT(void*)> mCall;
    void* mCookie = nullptr;
};

// One server with a document, a sheet and a view, in an object namespace and
// install folder of the run's own, whose every call with blocks streams
// filler blocks.
class Channel {
public:
    Channel() {
        kotest::setObjectNamespace("blockbench" + std::to_string(::getpid()));
        mInstall = std::filesystem::temp_directory_path() /
                   ("korv-blockbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mInstall / "Bin");
        std::filesystem::create_symlink(std::filesystem::path(win::toUtf8(win::programFolder())) /
                                            "KoBkServerHost",
                                        mInstall / "Bin" / "KoBkServerHost");
        std::ofstream(mInstall / "Bin" / "DlKoViewServer.dll.manifest") << "<assembly/>";
        kotest::setBriskenInteroperabilityPath(KoString(win::fromUtf8(mInstall.string())));
        kotest::setServerFillerBlocks(kBlocksPerTransfer, kBlockBytes);
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const KoString manifest(
            win::fromUtf8((mInstall / "Bin" / "DlKoViewServer.dll.manifest").string()));
        mReady = mClient.connectDrawingManager(manifest, false, true) == KoCv::eOk &&
                 SUCCEEDED(mClient.addNewDrawingDocument(
                     KoString(win::fromUtf8((mInstall / "bench.kbdr").string())), false, &mDoc,
                     nullptr)) &&
                 SUCCEEDED(mClient.createSheet(mDoc, KoString(L"Layout1"), true, &mSheet, nullptr));
        // The base view's own call streams too.
        kobk::ViewData data;
        data.fullFileName = win::fromUtf8(
            (std::filesystem::path(__FILE__).parent_path() / "../examples/models/lbracket.kmodel")
                .lexically_normal()
                .string());
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        mReady = mReady && transfer([&](void* cookie) {
                               return mClient.addBaseView(mDoc, mSheet, data, &mView, cookie);
                           }) == kBlocksPerTransfer * std::size_t(kBlockBytes);
    }

    ~Channel() {
        mClient.disconnect();
        kotest::resetModelServer();
        kotest::removeObjectNamespace();
        CoUninitialize();
        std::error_code ignored;
        std::filesystem::remove_all(mInstall, ignored);
    }

    // The bytes the job consumed; 0 when the transfer failed.
    std::size_t transfer(std::function<HRESULT(void*)> call) {
        CallJob job(mClient, std::move(call));
        KoCvIpcTransfer transfer(&job);
        return transfer.run() ? job.bytes : 0;
    }

    std::size_t update() {
        return transfer([&](void* cookie) { return mClient.updateView(mDoc, {mView}, cookie); });
    }

    bool ready() const { return mReady; }

private:
    std::filesystem::path mInstall;
    BrkDrawingManagerCOM mClient;
    std::uint32_t mDoc = 0;
    std::uint32_t mSheet = 0;
    std::uint64_t mView = 0;
    bool mReady = false;
};

Channel& channel() {
    static Channel instance;
    return instance;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Copies of one block's bytes between warm buffers.
double memcpySeconds(int blocks) {
    static std::vector<std::uint8_t> source(kBlockBytes, 0x5A);
    static std::vector<std::uint8_t> target(kBlockBytes, 0);
    const auto start = Clock::now();
    for (int i = 0; i < blocks; ++i) {
        source[0] = static_cast<std::uint8_t>(i);
        std::memcpy(target.data(), source.data(), kBlockBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return seconds(Clock::now() - start);
}

std::uint32_t roundTripWaits() {
    return kotest::objectCounts(L"Local_IPCSMFullEvent").waits +
           kotest::objectCounts(L"Local_IPCSMEmptyEvent").waits;
}

void BM_BlockTransferEndToEnd(benchmark::State& state) {
    Channel& c = channel();
    if (!c.ready()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    double transferSeconds = 0.0;
    double copySeconds = 0.0;
    std::uint64_t blocks = 0;
    const std::uint32_t waitsBefore = roundTripWaits();
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::size_t bytes = c.update();
        const double took = seconds(Clock::now() - start);
        if (bytes != kBlocksPerTransfer * std::size_t(kBlockBytes)) {
            state.SkipWithError("a block went missing");
            return;
        }
        transferSeconds += took;
        copySeconds += memcpySeconds(kBlocksPerTransfer);
        blocks += kBlocksPerTransfer;
        state.SetIterationTime(took);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(blocks * kBlockBytes));
    state.counters["end_to_end_ratio"] = copySeconds / transferSeconds;
    state.counters["round_trips_per_block"] =
        static_cast<double>(roundTripWaits() - waitsBefore) / 2.0 / static_cast<double>(blocks);
}
BENCHMARK(BM_BlockTransferEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BlockRead(benchmark::State& state) {
    Channel& c = channel();
    if (!c.ready()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    // The last block of the stream stays in the mapping.
    const KoCvIpcMappingView view(KoCvIpcTransfer::mappingName());
    double readSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto block = view.readBlock();
        const double took = seconds(Clock::now() - start);
        if (!block || block->size() != kBlockBytes) {
            state.SkipWithError("no block in the mapping");
            return;
        }
        benchmark::DoNotOptimize(block->data());
        readSeconds += took;
        copySeconds += memcpySeconds(1);
        state.SetIterationTime(took);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlockBytes));
    state.counters["read_ratio"] = copySeconds / readSeconds;
}
BENCHMARK(BM_BlockRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

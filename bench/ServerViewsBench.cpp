// The stand-in model server's work per view, through the module's COM client,
// for drawings of N = 10, 100 and 1000 views: a base view of the example
// bracket and N - 1 views projected from it. Adding them one by one, listing
// them (the sheet's ids, then each view's record), updating all of them in
// one call and rotating the base, which turns its children with it. Each
// computed view's hidden-line block is taken from the shared memory as the
// module takes it, by a thread of this process. Counters: the time per view,
// a one-byte round trip over a local socket between two processes measured
// in the same run, and the ratio of the two; the time per view should stay
// flat as N grows.

#include "BenchServer.h"

#include "server/kobk/ListRecords.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using korvbench::Clock;
using korvbench::secondsSince;

constexpr int kRoundTripsPerBatch = 64;

// Takes every block the server writes, as the module's reader does: wait
// for the full event, copy the bytes, set the empty event.
class BlockDrain {
public:
    BlockDrain()
        : mMapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4u << 20,
                                      L"Local_BriskenCorvaneIPC")),
          mFull(CreateEventW(nullptr, FALSE, FALSE, L"Local_IPCSMFullEvent")),
          mEmpty(CreateEventW(nullptr, FALSE, TRUE, L"Local_IPCSMEmptyEvent")),
          mView(static_cast<const std::uint8_t*>(
              mMapping ? MapViewOfFile(mMapping, FILE_MAP_READ, 0, 0, 0) : nullptr)) {
        if (!mView || !mFull || !mEmpty)
            std::abort();
        mThread = std::thread([this] { drain(); });
    }
    ~BlockDrain() {
        mStop = true;
        mThread.join();
        UnmapViewOfFile(mView);
        for (HANDLE handle : {mMapping, mFull, mEmpty})
            CloseHandle(handle);
    }
    BlockDrain(const BlockDrain&) = delete;
    BlockDrain& operator=(const BlockDrain&) = delete;

    // Waits a while for the count of blocks taken to reach `count`.
    bool waitForTaken(std::uint64_t count) const {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (mTaken < count && Clock::now() < until)
            std::this_thread::yield();
        return mTaken >= count;
    }
    std::uint64_t taken() const { return mTaken; }

private:
    void drain() {
        std::vector<std::uint8_t> block;
        while (!mStop) {
            if (WaitForSingleObject(mFull, 50) != WAIT_OBJECT_0)
                continue;
            std::uint32_t size = 0;
            std::memcpy(&size, mView, sizeof size);
            block.assign(mView + sizeof size, mView + sizeof size + size);
            ++mTaken;
            SetEvent(mEmpty);
        }
    }

    HANDLE mMapping;
    HANDLE mFull;
    HANDLE mEmpty;
    const std::uint8_t* mView;
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mTaken{0};
    std::thread mThread;
};

struct Run {
    Run() {
        if (!server.connect())
            std::abort();
    }
    korvbench::PrivateRunFolder folder;
    korvbench::ConnectedServer server{folder.path()};
    korvbench::SocketEcho echo;
    BlockDrain blocks;
};

Run& run() {
    static Run instance;
    return instance;
}

BrkDrawingManagerCOM& client() {
    return run().server.client();
}

kobk::ViewData bracketView() {
    const std::filesystem::path model = std::filesystem::canonical(
        std::filesystem::path(__FILE__).parent_path() / "../examples/models/lbracket.kmodel");
    kobk::ViewData data;
    data.fullFileName = win::fromUtf8(model.string());
    data.eye = {30, -100, 20};
    data.target = {30, 20, 20};
    data.upDirection = {0, 0, 1};
    data.center = {100, 100, 0};
    return data;
}

// A server document with one sheet; closed with the object.
class Drawing {
public:
    Drawing() {
        const KoString file(win::fromUtf8((run().server.install() / "views.kbdr").string()));
        if (FAILED(client().addNewDrawingDocument(file, false, &mDoc, nullptr)) ||
            FAILED(client().createSheet(mDoc, KoString(L"Layout1"), true, &mSheet, nullptr)))
            std::abort();
    }
    ~Drawing() { client().closeDrawingDoc(mDoc, false, nullptr); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // The base view and count - 1 views projected from it.
    bool addViews(int count) {
        std::uint64_t view = 0;
        if (FAILED(client().addBaseView(mDoc, mSheet, bracketView(), &view, nullptr)))
            return false;
        views.push_back(view);
        for (int i = 1; i < count; ++i) {
            const KoGePoint3d position(100.0 + i, 100.0, 0.0);
            if (FAILED(client().addProjectedView(mDoc, views.front(), 1 + i % 8, position, &view,
                                                 nullptr)))
                return false;
            views.push_back(view);
        }
        return true;
    }

    std::uint32_t doc() const { return mDoc; }
    std::uint32_t sheet() const { return mSheet; }
    std::vector<std::uint64_t> views;

private:
    std::uint32_t mDoc = 0;
    std::uint32_t mSheet = 0;
};

// Runs `work` (false: it failed) once per iteration, next to a batch of
// socket round trips, and reports its time per `unit` (the iteration's time
// divided by `units`); `prepare` runs before it, untimed.
template <class Work, class Prepare = void (*)()>
void measure(
    benchmark::State& state, double units, const std::string& unit, Work work,
    Prepare prepare = [] {}) {
    double workSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        if (!work()) {
            state.SkipWithError("a server call failed");
            return;
        }
        const double seconds = secondsSince(start);
        referenceSeconds += run().echo.time(kRoundTripsPerBatch);
        workSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = double(state.iterations());
    const double perUnit = workSeconds / iterations / units;
    const double roundTrip = referenceSeconds / iterations / kRoundTripsPerBatch;
    state.counters["us_per_" + unit] = perUnit * 1e6;
    state.counters["round_trip_us"] = roundTrip * 1e6;
    state.counters["ratio_to_socket_round_trip"] = perUnit / roundTrip;
}

// The same per view of a drawing of N views.
template <class Work, class Prepare = void (*)()>
void measurePerView(
    benchmark::State& state, Work work, Prepare prepare = [] {}) {
    measure(state, double(state.range(0)), "view", work, prepare);
}

void BM_AddViews(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Drawing> drawing;
    measurePerView(
        state, [&] { return drawing->addViews(count); },
        [&] {
            drawing.reset(); // the previous drawing closes
            drawing = std::make_unique<Drawing>();
        });
}

void BM_ListViews(benchmark::State& state) {
    Drawing drawing;
    if (!drawing.addViews(static_cast<int>(state.range(0))))
        return state.SkipWithError("no views");
    measurePerView(state, [&] {
        kobk::IdList ids;
        if (FAILED(client().getDrawingViews(drawing.doc(), drawing.sheet(), ids, nullptr)) ||
            ids.size() != drawing.views.size())
            return false;
        for (std::uint64_t id : ids) {
            kobk::ViewData data;
            if (FAILED(client().getDrawingViewDataById(drawing.doc(), id, false, data, nullptr)))
                return false;
        }
        return true;
    });
}

void BM_UpdateAllViews(benchmark::State& state) {
    Drawing drawing;
    if (!drawing.addViews(static_cast<int>(state.range(0))))
        return state.SkipWithError("no views");
    measurePerView(state, [&] {
        return SUCCEEDED(client().updateView(drawing.doc(), drawing.views, nullptr));
    });
}

void BM_RotateBaseWithChildren(benchmark::State& state) {
    Drawing drawing;
    if (!drawing.addViews(static_cast<int>(state.range(0))))
        return state.SkipWithError("no views");
    const std::uint64_t before = run().blocks.taken();
    measurePerView(state, [&] {
        return SUCCEEDED(client().rotateView(drawing.doc(), drawing.views.front(), 0.1, nullptr));
    });
    if (!run().blocks.waitForTaken(before + state.iterations() * drawing.views.size()))
        state.SkipWithError("the rotation did not turn every child");
}

// One transaction begun and ended on a drawing of N views, with one view
// edited inside it: the time of the whole transaction, not per view.
void BM_TransactionOnOneView(benchmark::State& state) {
    Drawing drawing;
    if (!drawing.addViews(static_cast<int>(state.range(0))))
        return state.SkipWithError("no views");
    measure(state, 1.0, "transaction", [&] {
        std::uint32_t transaction = 0;
        return SUCCEEDED(client().startTransaction(drawing.doc(), KoString(L"Move"), &transaction,
                                                   nullptr)) &&
               SUCCEEDED(
                   client().setViewDirty(drawing.doc(), drawing.views.back(), true, nullptr)) &&
               SUCCEEDED(client().endTransaction(drawing.doc(), transaction, nullptr));
    });
}

BENCHMARK(BM_AddViews)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_ListViews)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_UpdateAllViews)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_RotateBaseWithChildren)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_TransactionOnOneView)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();

} // namespace

BENCHMARK_MAIN();

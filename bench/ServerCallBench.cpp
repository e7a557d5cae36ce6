// Cheap calls through the module's COM client to the stand-in model server,
// each batch next to as many one-byte round trips over a local socket between
// two processes in the same run; and the server's start-up through the client
// next to a bare process start. Counters: the time per call (or start), the
// reference's, and the ratio of the two.

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using korvbench::Clock;
using korvbench::secondsSince;

constexpr int kCallsPerBatch = 64;

struct Run {
    korvbench::PrivateRunFolder folder;
    korvbench::ConnectedServer server{folder.path()};
    korvbench::SocketEcho echo;
};

// One run for the whole program; the call benchmarks share one server.
Run& run() {
    static Run instance;
    return instance;
}

Run& connectedRun() {
    Run& r = run();
    if (!r.server.client().serverProcessHandle() && !r.server.connect())
        std::abort();
    return r;
}

template <class Call>
void measureAgainstRoundTrip(benchmark::State& state, Call call) {
    Run& r = connectedRun();
    double callSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kCallsPerBatch; ++i)
            if (FAILED(call(r.server.client()))) {
                state.SkipWithError("the call failed");
                return;
            }
        const double calls = secondsSince(start);
        referenceSeconds += r.echo.time(kCallsPerBatch);
        callSeconds += calls;
        state.SetIterationTime(calls);
    }
    const double count = double(kCallsPerBatch) * double(state.iterations());
    state.counters["ns_per_call"] = callSeconds / count * 1e9;
    state.counters["round_trip_ns"] = referenceSeconds / count * 1e9;
    state.counters["ratio_to_socket_round_trip"] = callSeconds / referenceSeconds;
}

void BM_IsConnectionAlive(benchmark::State& state) {
    measureAgainstRoundTrip(state, [](BrkDrawingManagerCOM& client) {
        bool alive = false;
        const HRESULT hr = client.isConnectionAlive(&alive, nullptr);
        return SUCCEEDED(hr) && !alive ? E_FAIL : hr;
    });
}

void BM_GetActiveSheetId(benchmark::State& state) {
    std::uint32_t doc = 0;
    std::uint32_t sheet = 0;
    BrkDrawingManagerCOM& client = connectedRun().server.client();
    const KoString file(win::fromUtf8((run().server.install() / "calls.kbdr").string()));
    if (FAILED(client.addNewDrawingDocument(file, false, &doc, nullptr)) ||
        FAILED(client.createSheet(doc, KoString(L"Layout1"), true, &sheet, nullptr))) {
        state.SkipWithError("no document");
        return;
    }
    measureAgainstRoundTrip(state, [doc](BrkDrawingManagerCOM& c) {
        std::uint32_t active = 0;
        return c.getActiveSheetId(doc, &active, nullptr);
    });
    client.closeDrawingDoc(doc, false, nullptr);
}

// A process that starts, runs nothing and ends, waited for as the module
// waits for its server: the least any start can cost.
double bareProcessStart() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const auto start = Clock::now();
    if (!CreateProcessW(L"/bin/true", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        std::abort();
    WaitForSingleObject(started.hProcess, 10000);
    const double seconds = secondsSince(start);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return seconds;
}

// From nothing running to a drawing manager taken into use; the server's end
// after it is not timed.
void BM_ServerStartUp(benchmark::State& state) {
    korvbench::ConnectedServer& server = run().server;
    server.disconnect();
    double startSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool connected = server.connect();
        const double seconds = secondsSince(start);
        server.disconnect();
        if (!connected) {
            state.SkipWithError("the server did not come up");
            return;
        }
        referenceSeconds += bareProcessStart();
        startSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double count = double(state.iterations());
    state.counters["us_per_start"] = startSeconds / count * 1e6;
    state.counters["process_start_us"] = referenceSeconds / count * 1e6;
    state.counters["ratio_to_process_start"] = startSeconds / referenceSeconds;
}

BENCHMARK(BM_IsConnectionAlive)->UseManualTime();
BENCHMARK(BM_GetActiveSheetId)->UseManualTime();
BENCHMARK(BM_ServerStartUp)->UseManualTime()->Iterations(30);

} // namespace

BENCHMARK_MAIN();

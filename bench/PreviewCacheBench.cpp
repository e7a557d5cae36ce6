// Dragging a new view across the eight zones around its parent with the
// preview helper's cache warm: each request answers the zone's image file
// from the cache. Counters: "renders", the images rendered during the drag
// (0 once warm), and "vs_stat", the time of one cached request over the time
// of one stat of its image file measured in the same run, the least a
// request must do to know its file is still there.

#include "BenchServer.h"

#include "editor/KoCvViewPreviewHelper.h"
#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

using korvbench::Clock;
using korvbench::secondsSince;

constexpr int kStatsPerBatch = 256;

struct Drag {
    Drag() : server(folder.path()), helper(std::make_unique<KoCvViewPreviewHelper>(1)) {
        // The connection is what the preview needs; the request layer's
        // registration may still refuse.
        KoCvBrkAppMgr::msServerMgr.initialize();
        if (KoCvBrkAppMgr::checkServerConnection() != KoCv::eOk)
            fail("no model server");
        document = koDocManagerPtr()->openDocument(
            win::fromUtf8((folder.path() / "drag.dwg").string()).c_str());
        KoDbDatabase* database = document->database();
        KoCvBdrWrapper* wrapper = KoCvBrkAppMgr::instance().bdrWrapper(database, true, true);
        std::uint32_t sheet = 0;
        if (wrapper == nullptr || KoCvBrkAppMgr::instance().drawingMgr().createSheet(
                                      wrapper->drawingDocumentId(),
                                      kodbLayoutManager()->findLayoutNamed(L"Layout1", database),
                                      sheet, nullptr) != KoCv::eOk)
            fail("no server drawing");
        const std::filesystem::path model = std::filesystem::canonical(
            std::filesystem::path(__FILE__).parent_path() / "../examples/models/lbracket.kmodel");
        info.setDatabase(database);
        info.setSourceType(KoDbViewRep::kFile);
        info.setViewType(KoDbViewRep::kBaseView);
        info.setFullFileName(KoString(win::fromUtf8(model.string())));
        info.setSheetId(sheet);
        for (int zone = 1; zone <= 8; ++zone)
            if (request(zone).isEmpty())
                fail("no image");
    }
    ~Drag() {
        helper.reset();
        // The drawing's server document goes with it, while the server is there.
        KoCvBrkAppMgr::instance().destroyBdrWrapper(document->database());
        koDocManagerPtr()->closeDocument(document);
        KoCvBrkAppMgr::msServerMgr.uninitialize();
    }

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::abort();
    }

    KoString request(int zone) {
        KoString path;
        KoDbViewRepCamera camera;
        KoDbExtents extents;
        helper->getPreviewImage(&info, zone, 0, 96, path, camera, extents);
        return path;
    }

    korvbench::PrivateRunFolder folder;
    korvbench::ConnectedServer server;
    KoApDocument* document = nullptr;
    KoDbViewRepInfo info;
    std::unique_ptr<KoCvViewPreviewHelper> helper;
};

// Made by the first run, let go before the program's statics go.
std::unique_ptr<Drag>& drag() {
    static std::unique_ptr<Drag> made;
    return made;
}

void BM_DragAcrossZonesWarm(benchmark::State& state) {
    if (!drag())
        drag() = std::make_unique<Drag>();
    Drag& run = *drag();
    const int warm = run.helper->renders();
    const std::string file = run.request(1).toUtf8();
    double requestSeconds = 0.0, statSeconds = 0.0;
    std::int64_t requests = 0, stats = 0;
    int zone = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(run.request(zone % 8 + 1));
        requestSeconds += secondsSince(start);
        ++requests;
        ++zone;
        state.PauseTiming();
        const Clock::time_point reference = Clock::now();
        for (int i = 0; i < kStatsPerBatch; ++i) {
            struct stat status {};
            benchmark::DoNotOptimize(::stat(file.c_str(), &status));
        }
        statSeconds += secondsSince(reference);
        stats += kStatsPerBatch;
        state.ResumeTiming();
    }
    state.counters["renders"] = run.helper->renders() - warm;
    state.counters["vs_stat"] = (requestSeconds / static_cast<double>(requests)) /
                                (statSeconds / static_cast<double>(stats));
}
BENCHMARK(BM_DragAcrossZonesWarm)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    drag().reset();
    benchmark::Shutdown();
    return 0;
}

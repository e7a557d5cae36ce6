// The idle rescan of the active layout with N drawing views (every tenth out
// of date, so it keeps a glyph), next to a plain reference in the same run:
// four lookups per view in an ordered map of N entries, as many as the object
// opens the scan makes of each view. The views have model-space sources, so
// their states are the model-space view manager's and no server is asked.
// Counters: the time per view, the reference's time per view, and the ratio
// of the two, which should stay flat as N grows; at N = 1000 the whole rescan
// should take under a millisecond.

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include "OneSegmentBlock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The current document with N views on its active layout.
struct Drawing {
    explicit Drawing(int count) : document(koDocManagerPtr()->openDocument(L"rescan.dwg")) {
        KoDbDatabase* database = document->database();
        const std::vector<std::uint8_t> block = oneSegmentBlock();
        const KoDbObjectId layout = kodbLayoutManager()->findLayoutNamed(L"Layout1", database);
        KoDbViewRepModelSpaceViewMgr* manager =
            KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database);
        for (int i = 0; i < count; ++i) {
            KoDbViewRepInfo info;
            info.setDatabase(database);
            info.setLayoutId(layout);
            info.setSourceType(KoDbViewRep::kModelSpace);
            info.setCenter(KoGePoint3d(10.0 * i, 0.0, 0.0));
            info.setViewRepHiddenLineData(
                new KoDbViewRepHiddenLineData(block.data(), block.size()));
            KoDbObjectId id;
            KoDbViewRepHelper::createViewRep(info, id);
            manager->setViewDirty(id, i % 10 == 0);
        }
    }
    ~Drawing() {
        KoCvDocInfo::onDocumentToBeDestroyed(document);
        KoDbViewRepModelSpaceViewMgrMap::get().removeModelSpaceViewMgr(document->database());
        koDocManagerPtr()->closeDocument(document);
    }

    KoApDocument* document;
};

std::size_t plainLookups(const std::map<std::uint64_t, int>& objects, int count) {
    std::size_t found = 0;
    for (int i = 0; i < count; ++i) {
        for (int open = 0; open < 4; ++open)
            found += static_cast<std::size_t>(objects.at(static_cast<std::uint64_t>(i)));
    }
    return found;
}

void BM_IdleRescan(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Drawing drawing(count);
    std::map<std::uint64_t, int> objects;
    for (int i = 0; i < count; ++i)
        objects.emplace(static_cast<std::uint64_t>(i), 1);
    onIdleUpdateViewGlyphs(); // the first scan adds the glyphs
    const KoCvDocInfo* docState = KoCvDocInfo::getDocInfo(drawing.document);
    if (static_cast<int>(docState->viewGlyphs().size()) != (count + 9) / 10)
        state.SkipWithError("the scan missed out-of-date views");
    double scanSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        onIdleUpdateViewGlyphs();
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(plainLookups(objects, count));
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double scan = std::chrono::duration<double>(middle - start).count();
        scanSeconds += scan;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(scan);
    }
    const double views = static_cast<double>(count) * static_cast<double>(state.iterations());
    state.counters["ns_per_view"] = scanSeconds / views * 1e9;
    state.counters["plain_ns_per_view"] = plainSeconds / views * 1e9;
    state.counters["ratio_to_plain"] = scanSeconds / plainSeconds;
    state.SetComplexityN(count);
}

BENCHMARK(BM_IdleRescan)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();

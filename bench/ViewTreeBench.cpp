// The forest of one base view and its N - 1 descendants (each view with up to
// three children), built with addChildren and walked once by each collector,
// next to building and walking a plain tree of as many heap nodes in the same
// run. The views are model-space views, so no server is asked. Counters: the
// time per view, the plain tree's time per view, and the ratio of the two,
// which should stay flat as N grows.

#include "kodb/KoDbDatabase.h"
#include "requests/KoCvViewRepNode.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include "kodb/KoDbLayoutManager.h"

#include "OneSegmentBlock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The drawing: view i > 0 is a child of view (i - 1) / 3; every other view is dirty.
struct Drawing {
    explicit Drawing(int count) {
        const std::vector<std::uint8_t> block = oneSegmentBlock();
        const KoDbObjectId layout = kodbLayoutManager()->findLayoutNamed(L"Layout1", &database);
        KoDbViewRepModelSpaceViewMgr* manager =
            KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(&database);
        for (int i = 0; i < count; ++i) {
            KoDbViewRepInfo info;
            info.setDatabase(&database);
            info.setLayoutId(layout);
            info.setSourceType(KoDbViewRep::kModelSpace);
            if (i > 0)
                info.setParentViewRepId(views[static_cast<std::size_t>((i - 1) / 3)]);
            info.setViewRepHiddenLineData(
                new KoDbViewRepHiddenLineData(block.data(), block.size()));
            KoDbObjectId id;
            KoDbViewRepHelper::createViewRep(info, id);
            manager->setViewDirty(id, i % 2 == 1);
            views.push_back(id);
        }
    }
    ~Drawing() { KoDbViewRepModelSpaceViewMgrMap::get().removeModelSpaceViewMgr(&database); }

    KoDbDatabase database;
    std::vector<KoDbObjectId> views;
};

// The same shape as plain heap nodes: made, walked depth first and freed.
struct PlainNode {
    std::uint64_t id = 0;
    bool dirty = false;
    std::vector<PlainNode*> children;
};

std::size_t plainTree(int count) {
    std::vector<std::unique_ptr<PlainNode>> nodes;
    nodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        nodes.push_back(std::make_unique<PlainNode>());
        nodes.back()->id = static_cast<std::uint64_t>(i);
        nodes.back()->dirty = i % 2 == 1;
        if (i > 0)
            nodes[static_cast<std::size_t>((i - 1) / 3)]->children.push_back(nodes.back().get());
    }
    std::size_t dirty = 0;
    std::vector<PlainNode*> pending{nodes.front().get()};
    while (!pending.empty()) {
        PlainNode* node = pending.back();
        pending.pop_back();
        dirty += node->dirty ? 1 : 0;
        pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
    }
    return dirty;
}

void BM_BuildAndCollect(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Drawing drawing(count);
    double treeSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        KoCvViewRepNode* root = KoCvViewRepNode::create(drawing.views.front());
        KoCvViewRepNode::addChildren(root);
        KoCvViewRepNode::Nodes forest;
        forest.append(root);
        std::vector<std::uint64_t> serverIds;
        KoDbObjectIdArray modelSpace, merrow;
        KoCvViewRepNode::collectDirtyServerViewIds(forest, serverIds);
        KoCvViewRepNode::collectDirtyModelSpaceViews(forest, modelSpace);
        KoCvViewRepNode::collectDirtyMerrowViews(forest, merrow);
        benchmark::DoNotOptimize(KoCvViewRepNode::hasModelSpaceView(forest));
        benchmark::DoNotOptimize(KoCvViewRepNode::find(forest, drawing.views.back()));
        KoCvViewRepNode::destroy(root);
        benchmark::DoNotOptimize(modelSpace.length());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(plainTree(count));
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double tree = std::chrono::duration<double>(middle - start).count();
        treeSeconds += tree;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(tree);
        if (modelSpace.length() != count / 2)
            state.SkipWithError("the collectors lost views");
    }
    const double views = static_cast<double>(count) * static_cast<double>(state.iterations());
    state.counters["ns_per_view"] = treeSeconds / views * 1e9;
    state.counters["plain_ns_per_view"] = plainSeconds / views * 1e9;
    state.counters["ratio_to_plain"] = treeSeconds / plainSeconds;
}

BENCHMARK(BM_BuildAndCollect)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();

} // namespace

BENCHMARK_MAIN();

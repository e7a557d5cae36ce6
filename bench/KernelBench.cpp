// The geometry kernel's cost, each figure against a reference measured in the
// same run:
//  - a view of a generated part of about 100, 1,000 and 10,000 edges, against
//    a walk over the same edges that evaluates each one's curve: the counter
//    ratio_to_edge_walk stays flat while the view grows with its edges, and
//    us_per_edge shows the same per edge;
//  - four views of one model (front, top, right, isometric) computed at once,
//    as the server computes an update of several views, against the same four
//    one after the other: concurrent_ratio (at most 0.4 on 4 free cores or
//    more; it cannot fall below the longest view's share, which BM_OneOfFour
//    shows view by view);
//  - reading a model file of about 0.1, 1 and 10 MB of blocks stated inline
//    (their solids built), against a memcpy of its bytes: ratio_to_memcpy
//    stays flat while reading is linear in the size.

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoModelFileReader.h"
#include "geomentobj/KoViewBatch.h"
#include "geomentobj/KoViewProjector.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A chain of overlapping blocks climbing along a diagonal, fused into one
// solid: each block adds about 20 edges and every face stays small, so what
// a view costs is what its edges cost.
TopoDS_Shape blockChain(int edges, const gp_Vec& step) {
    const int blocks = std::max(1, edges / 20);
    TopTools_ListOfShape arguments, tools;
    for (int i = 0; i < blocks; ++i) {
        const TopoDS_Shape block =
            BRepPrimAPI_MakeBox(gp_Pnt(step.X() * i, step.Y() * i, step.Z() * i), 2.0, 2.0, 2.0)
                .Shape();
        (i == 0 ? arguments : tools).Append(block);
    }
    if (tools.IsEmpty())
        return arguments.First();
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.Build();
    return fuse.Shape();
}

// The parts, made once and read back as bare model files: a chain rising
// unevenly for the series, and one along the main diagonal, which the front,
// top and right views see alike, for the four views.
const KoModelFile& part(int edges, bool even = false) {
    static std::map<std::pair<int, bool>, KoModelFile> made;
    auto found = made.find({edges, even});
    if (found == made.end()) {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("kernelbench-" + std::to_string(getpid()) + "-" + std::to_string(edges) + ".brep");
        BRepTools::Write(blockChain(edges, even ? gp_Vec(1.2, 1.2, 1.2) : gp_Vec(1.5, 0.9, 0.45)),
                         file.c_str());
        KoModelFile model;
        KoModelFileReader::readFile(file, model);
        std::filesystem::remove(file);
        found = made.emplace(std::pair{edges, even}, std::move(model)).first;
    }
    return found->second;
}

std::size_t edgeCount(const KoModelFile& model) {
    std::size_t count = 0;
    for (const KoModelBody& body : model.bodies)
        count += body.edges.size();
    return count;
}

KoViewCamera isometric(const KoModelFile& model) {
    KoGePoint3d low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    for (const KoModelBody& body : model.bodies)
        for (const KoModelVertex& v : body.vertices) {
            low = {std::min(low.x, v.point.x), std::min(low.y, v.point.y),
                   std::min(low.z, v.point.z)};
            high = {std::max(high.x, v.point.x), std::max(high.y, v.point.y),
                    std::max(high.z, v.point.z)};
        }
    KoViewCamera camera;
    camera.target = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    camera.eye = camera.target + KoGeVector3d(1, -1, 1) * 100.0;
    camera.up = {-1, 1, 2};
    return camera;
}

// The reference: every edge of the solids evaluated at eight points, a walk
// whose cost is plainly linear in the edges.
double walkEdges(const KoModelFile& model) {
    double sum = 0.0;
    for (const KoModelBody& body : model.bodies)
        for (int i = 1; i <= body.shape->edges.Extent(); ++i) {
            const BRepAdaptor_Curve curve(TopoDS::Edge(body.shape->edges(i)));
            for (int k = 0; k < 8; ++k)
                sum += curve
                           .Value(curve.FirstParameter() +
                                  k * (curve.LastParameter() - curve.FirstParameter()) / 7)
                           .X();
        }
    return sum;
}

void BM_ViewOfEdges(benchmark::State& state) {
    const KoModelFile& model = part(static_cast<int>(state.range(0)));
    const KoViewProjector projector(isometric(model));
    double viewSeconds = 0.0, walkSeconds = 0.0;
    std::size_t curves = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<KoProjectedCurve> view;
        if (projector.project(model.bodies, view) != KoKernel::Status::kOk)
            state.SkipWithError("the view failed");
        const auto middle = Clock::now();
        curves = view.size();
        benchmark::DoNotOptimize(view.data());
        benchmark::DoNotOptimize(walkEdges(model));
        const auto end = Clock::now();
        viewSeconds += seconds(start, middle);
        walkSeconds += seconds(middle, end);
        state.SetIterationTime(seconds(start, middle));
    }
    const double edges = static_cast<double>(edgeCount(model));
    state.counters["edges"] = edges;
    state.counters["curves"] = static_cast<double>(curves);
    state.counters["us_per_edge"] =
        1e6 * viewSeconds / static_cast<double>(state.iterations()) / edges;
    state.counters["ratio_to_edge_walk"] = viewSeconds / walkSeconds;
}

// Front, top, right and isometric views of the block chain.
std::vector<KoViewJob> fourViews(const KoModelFile& model) {
    const KoViewCamera iso = isometric(model);
    const std::pair<KoGeVector3d, KoGeVector3d> directions[] = {{{0, -1, 0}, {0, 0, 1}},
                                                                {{0, 0, 1}, {0, 1, 0}},
                                                                {{1, 0, 0}, {0, 0, 1}},
                                                                {{1, -1, 1}, {-1, 1, 2}}};
    std::vector<KoViewJob> jobs;
    for (const auto& [towardsEye, up] : directions) {
        KoViewCamera camera = iso;
        camera.eye = iso.target + towardsEye * 100.0;
        camera.up = up;
        jobs.push_back({&model.bodies, camera});
    }
    return jobs;
}

void BM_FourViews(benchmark::State& state) {
    const KoModelFile& model = part(static_cast<int>(state.range(0)), true);
    const std::vector<KoViewJob> jobs = fourViews(model);
    double together = 0.0, oneByOne = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(KoViewBatch::project(jobs));
        const auto middle = Clock::now();
        for (const KoViewJob& job : jobs) {
            std::vector<KoProjectedCurve> curves;
            KoViewProjector(job.camera).project(*job.bodies, curves);
            benchmark::DoNotOptimize(curves.data());
        }
        const auto end = Clock::now();
        together += seconds(start, middle);
        oneByOne += seconds(middle, end);
        state.SetIterationTime(seconds(start, middle));
    }
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["concurrent_ratio"] = together / oneByOne;
}

// A model file of n blocks stated inline.
std::string blocksText(int blocks) {
    std::string text = "komodel 1\nkind assembly\ndesign-view \"Master\" active\n";
    for (int b = 0; b < blocks; ++b) {
        const double x = 3.0 * b;
        text += "body " + std::to_string(b + 1) + "\n";
        const double xs[] = {x, x + 2, x + 2, x}, ys[] = {0, 0, 2, 2};
        for (int level = 0; level < 2; ++level)
            for (int i = 0; i < 4; ++i)
                text += "  vertex " + std::to_string(level * 4 + i + 1) + " " +
                        std::to_string(xs[i]) + " " + std::to_string(ys[i]) + " " +
                        std::to_string(level * 2) + "\n";
        text += "  line 1 1 2\n  line 2 2 3\n  line 3 3 4\n  line 4 4 1\n  line 5 5 6\n"
                "  line 6 6 7\n  line 7 7 8\n  line 8 8 5\n  line 9 1 5\n  line 10 2 6\n"
                "  line 11 3 7\n  line 12 4 8\n  face 0 0 -1\n    loop 1 2 3 4\n"
                "  face 0 0 1\n    loop 5 6 7 8\n  face 0 -1 0\n    loop 1 10 5 9\n"
                "  face 1 0 0\n    loop 2 11 6 10\n  face 0 1 0\n    loop 3 12 7 11\n"
                "  face -1 0 0\n    loop 4 9 8 12\nend\n";
    }
    return text;
}

void BM_ReadModelText(benchmark::State& state) {
    // About 1 kB a block.
    const std::string text = blocksText(static_cast<int>(state.range(0)) * 1000 / 1100);
    std::string target(text.size(), '\0');
    double readSeconds = 0.0, copySeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        KoModelFile model;
        if (!KoModelFileReader::readText(text, model).ok())
            state.SkipWithError("the model did not read");
        benchmark::DoNotOptimize(model.bodies.data());
        const auto middle = Clock::now();
        std::memcpy(target.data(), text.data(), text.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        readSeconds += seconds(start, middle);
        copySeconds += seconds(middle, end);
        state.SetIterationTime(seconds(start, middle));
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["MB/s"] = static_cast<double>(text.size()) *
                             static_cast<double>(state.iterations()) / 1e6 / readSeconds;
    state.counters["ratio_to_memcpy"] = readSeconds / copySeconds;
}

BENCHMARK(BM_ViewOfEdges)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
void BM_OneOfFour(benchmark::State& state) {
    const KoModelFile& model = part(3000, true);
    const KoViewJob job = fourViews(model)[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        std::vector<KoProjectedCurve> curves;
        KoViewProjector(job.camera).project(*job.bodies, curves);
    }
}
BENCHMARK(BM_OneOfFour)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourViews)->Arg(3000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelText)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Encoding and decoding of the exchanged records, each next to a memcpy of
// the same byte count measured in the same run. Counters: MB/s of the codec,
// MB/s of memcpy, and the codec's speed as a fraction of memcpy's.

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGePolyline3d.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/ViewData.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/ViewRecords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A buffer for the memcpy reference: cache-line aligned and written once, so
// no page is first touched while it is timed.
class AlignedBytes {
public:
    // Ends the process rather than throwing when no memory is to be had, so a constructed object
    // holds a usable buffer. A size of 0 still gets 64 bytes.
    explicit AlignedBytes(std::size_t size, std::uint8_t fill)
        : mBytes(static_cast<std::uint8_t*>(std::aligned_alloc(64, roundedUp(size)))) {
        if (!mBytes)
            std::abort();
        // The fill covers the rounded size, not just the requested one, so the tail of the last
        // cache line is written too.
        std::memset(mBytes.get(), fill, roundedUp(size));
    }
    // Constness stops at the pointer: a const AlignedBytes still hands out writable bytes, which
    // is how the const target below can be copied into.
    std::uint8_t* data() const { return mBytes.get(); }

private:
    static std::size_t roundedUp(std::size_t size) {
        // aligned_alloc wants a size that is a multiple of the alignment. Sizes 1 and 64 give 64,
        // 65 gives 128; the max with 1 turns an empty request into one full line.
        return (std::max<std::size_t>(size, 1) + 63) / 64 * 64;
    }
    // Memory from aligned_alloc has to go back through free; the default deleter of unique_ptr
    // would call delete on it.
    struct Free {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<std::uint8_t, Free> mBytes;
};

// Times one batch of codec work and one memcpy of the batch's byte count per
// iteration; the reported time is the codec's alone. The copy runs between
// aligned, warmed buffers, so the ratio is to what the memory can do. Before
// each batch, untimed, `prepare` runs.
template <class Work, class Prepare = void (*)()>
void measureAgainstMemcpy(
    benchmark::State& state, std::size_t bytesPerBatch, Work work, Prepare prepare = [] {}) {
    const AlignedBytes source(bytesPerBatch, 0x5A);
    const AlignedBytes target(bytesPerBatch, 0);
    // One untimed copy over both buffers, so the first timed one meets the same conditions as the
    // later ones.
    std::memcpy(target.data(), source.data(), bytesPerBatch);
    double codecSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        // Whatever the callable creates locally is also destroyed before it returns, so freeing
        // cursors and decoded records counts as codec time. Results that should not be freed on
        // the clock must live outside it, as the decoded curves do.
        work();
        const auto middle = Clock::now();
        std::memcpy(target.data(), source.data(), bytesPerBatch);
        // Nobody reads the copied bytes, so without this and the clobber below the compiler could
        // drop the memcpy and the reference would time nothing.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double codec = std::chrono::duration<double>(middle - start).count();
        codecSeconds += codec;
        copySeconds += std::chrono::duration<double>(end - middle).count();
        // Takes effect through UseManualTime at registration; without that the library would
        // report its own timing of the loop body, with prepare and the memcpy in it.
        state.SetIterationTime(codec);
    }
    const double megabytes =
        static_cast<double>(bytesPerBatch) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["MB/s"] = megabytes / codecSeconds;
    state.counters["memcpy_MB/s"] = megabytes / copySeconds;
    // Both sums cover the same bytes, so the speeds' ratio is the inverse of the times' ratio: 2 s
    // of copying against 8 s of codec gives 0.25.
    state.counters["ratio_to_memcpy"] = copySeconds / codecSeconds;
}

kobk::ViewData sampleView() {
    kobk::ViewData d;
    d.fullFileName = L"C:\\Projects\\Gearbox\\Housing.iam";
    d.designView = L"Default";
    d.levelOfDetail = L"Master";
    d.eye = {10.0, 20.0, 30.0};
    return d;
}

// The coordinates differ from point to point: index 4 gives (4, 2, -4). A count of 0 gives an
// empty list.
kobk::PointList samplePoints(std::size_t count) {
    kobk::PointList points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({double(i), double(i) * 0.5, -double(i)});
    return points;
}

// Lines, arcs and polylines take turns, so neighbouring records differ in kind: 256 curves are 86
// lines, 85 arcs and 85 polylines. The returned vector owns them and must outlive any CurveList of
// raw pointers made from it.
std::vector<std::unique_ptr<KoGeCurve3d>> sampleCurves(std::size_t count) {
    std::vector<std::unique_ptr<KoGeCurve3d>> curves;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = double(i);
        switch (i % 3) {
        case 0:
            curves.push_back(
                std::make_unique<KoGeLineSeg3d>(KoGePoint3d(x, 0, 0), KoGePoint3d(x, 1, 0)));
            break;
        case 1:
            curves.push_back(std::make_unique<KoGeCircArc3d>(
                KoGePoint3d(x, 0, 0), KoGeVector3d(0, 0, 1), KoGeVector3d(1, 0, 0), 2.0, 0.0, 1.0));
            break;
        default:
            curves.push_back(std::make_unique<KoGePolyline3d>(samplePoints(8)));
        }
    }
    return curves;
}

// Representation names as a model file reports them: mostly plain text, a
// few with characters outside the basic plane.
kobk::KoDbModelRepInfos sampleRepresentations(std::size_t namesPerList) {
    kobk::KoDbModelRepInfos infos;
    for (std::size_t i = 0; i < namesPerList; ++i) {
        // Every sixteenth name, index 0 included, gets the suffix: one of 16 or 256 of 4096. The
        // positional names never do.
        const std::wstring suffix = i % 16 == 0 ? L" \U0001F527" : L"";
        infos.designViews.push_back(L"Design view " + std::to_wstring(i) + suffix);
        infos.positionalRepresentations.push_back(L"Position " + std::to_wstring(i));
        infos.levelsOfDetail.push_back(L"Level of detail " + std::to_wstring(i) + suffix);
    }
    // The active names repeat the first of each list, so namesPerList must be at least 1; front()
    // on an empty list is undefined.
    infos.activeDesignView = infos.designViews.front();
    infos.activePositionalRepresentation = infos.positionalRepresentations.front();
    infos.activeLevelOfDetail = infos.levelsOfDetail.front();
    return infos;
}

// The ids start above the 32-bit range and step by 7, so they need a 64-bit integer.
kobk::IdList sampleIds(std::size_t count) {
    kobk::IdList ids;
    for (std::size_t i = 0; i < count; ++i)
        ids.push_back(0x1000'0000'0000 + i * 7);
    return ids;
}

// Runs a writer once on a fresh cursor and copies its bytes out before the cursor is destroyed.
// The encoders use only the size, the decoders read the bytes.
template <class Write>
std::vector<std::uint8_t> imageOf(Write write) {
    kobk::ByteCursor cursor;
    write(cursor);
    return {cursor.data(), cursor.data() + cursor.size()};
}

// A single view is a short record; repeating it keeps the two clock reads small next to the work
// between them.
constexpr int kViewsPerBatch = 256;

void BM_EncodeViewData(benchmark::State& state) {
    const kobk::ViewData view = sampleView();
    const std::size_t bytes =
        imageOf([&](kobk::ByteCursor& c) { kobk::writeViewData(c, view); }).size();
    measureAgainstMemcpy(state, bytes * kViewsPerBatch, [&] {
        for (int i = 0; i < kViewsPerBatch; ++i) {
            kobk::ByteCursor cursor;
            kobk::writeViewData(cursor, view);
            benchmark::DoNotOptimize(cursor.data());
        }
    });
}

void BM_DecodeViewData(benchmark::State& state) {
    const std::vector<std::uint8_t> image =
        imageOf([&](kobk::ByteCursor& c) { kobk::writeViewData(c, sampleView()); });
    measureAgainstMemcpy(state, image.size() * kViewsPerBatch, [&] {
        for (int i = 0; i < kViewsPerBatch; ++i) {
            kobk::ByteCursor cursor(image.data(), image.size());
            // A fresh record for each decode, so no string storage is reused from the previous
            // one.
            kobk::ViewData view;
            kobk::readViewData(cursor, view);
            benchmark::DoNotOptimize(view);
        }
    });
}

void BM_EncodePointList(benchmark::State& state) {
    const kobk::PointList points = samplePoints(static_cast<std::size_t>(state.range(0)));
    // 24 bytes are three 8-byte coordinates, so 1024 points are set against a copy of 24576 bytes.
    // The decoder below uses the size of the encoded image instead.
    measureAgainstMemcpy(state, points.size() * 24, [&] {
        kobk::ByteCursor cursor;
        kobk::writePointList(cursor, points);
        benchmark::DoNotOptimize(cursor.data());
    });
}

void BM_DecodePointList(benchmark::State& state) {
    const std::vector<std::uint8_t> image = imageOf([&](kobk::ByteCursor& c) {
        kobk::writePointList(c, samplePoints(static_cast<std::size_t>(state.range(0))));
    });
    measureAgainstMemcpy(state, image.size(), [&] {
        kobk::ByteCursor cursor(image.data(), image.size());
        kobk::PointList points;
        kobk::readPointList(cursor, points);
        benchmark::DoNotOptimize(points.data());
    });
}

void BM_EncodeCurveList(benchmark::State& state) {
    const auto owned = sampleCurves(static_cast<std::size_t>(state.range(0)));
    kobk::CurveList curves;
    // The list only borrows the curves; owned stays in scope until the measurement is over.
    for (const auto& curve : owned)
        curves.push_back(curve.get());
    const std::size_t bytes =
        imageOf([&](kobk::ByteCursor& c) { kobk::writeCurveList(c, curves); }).size();
    measureAgainstMemcpy(state, bytes, [&] {
        kobk::ByteCursor cursor;
        kobk::writeCurveList(cursor, curves);
        benchmark::DoNotOptimize(cursor.data());
    });
}

void BM_DecodeCurveList(benchmark::State& state) {
    const auto owned = sampleCurves(static_cast<std::size_t>(state.range(0)));
    kobk::CurveList curves;
    for (const auto& curve : owned)
        curves.push_back(curve.get());
    const std::vector<std::uint8_t> image =
        imageOf([&](kobk::ByteCursor& c) { kobk::writeCurveList(c, curves); });
    // The curves read belong to the caller: freeing them is not decoding.
    kobk::CurveList read;
    // Runs before each batch and frees what the previous one read; on the first run the list is
    // empty and nothing happens. Swapping with a temporary also gives up the capacity, which
    // clear() would keep, so each decode grows its list from nothing.
    const auto freeRead = [&read] {
        for (KoGeCurve3d* curve : read)
            delete curve;
        kobk::CurveList().swap(read);
    };
    measureAgainstMemcpy(
        state, image.size(),
        [&] {
            kobk::ByteCursor cursor(image.data(), image.size());
            kobk::readCurveList(cursor, read);
            benchmark::DoNotOptimize(read.data());
        },
        freeRead);
    // The prepare step runs only ahead of a batch, so the curves of the last batch are still held
    // here.
    freeRead();
}

void BM_EncodeStrings(benchmark::State& state) {
    const kobk::KoDbModelRepInfos infos =
        sampleRepresentations(static_cast<std::size_t>(state.range(0)));
    const std::size_t bytes =
        imageOf([&](kobk::ByteCursor& c) { kobk::writeModelRepInfos(c, infos); }).size();
    measureAgainstMemcpy(state, bytes, [&] {
        kobk::ByteCursor cursor;
        kobk::writeModelRepInfos(cursor, infos);
        benchmark::DoNotOptimize(cursor.data());
    });
}

void BM_DecodeStrings(benchmark::State& state) {
    const std::vector<std::uint8_t> image = imageOf([&](kobk::ByteCursor& c) {
        kobk::writeModelRepInfos(c,
                                 sampleRepresentations(static_cast<std::size_t>(state.range(0))));
    });
    measureAgainstMemcpy(state, image.size(), [&] {
        kobk::ByteCursor cursor(image.data(), image.size());
        kobk::KoDbModelRepInfos infos;
        kobk::readModelRepInfos(cursor, infos);
        benchmark::DoNotOptimize(infos.designViews.data());
    });
}

void BM_EncodeIdList(benchmark::State& state) {
    const kobk::IdList ids = sampleIds(static_cast<std::size_t>(state.range(0)));
    // Eight bytes per id: 65536 ids are compared with a copy of 524288 bytes.
    measureAgainstMemcpy(state, ids.size() * 8, [&] {
        kobk::ByteCursor cursor;
        kobk::writeIdList(cursor, ids);
        benchmark::DoNotOptimize(cursor.data());
    });
}

void BM_DecodeIdList(benchmark::State& state) {
    const std::vector<std::uint8_t> image = imageOf([&](kobk::ByteCursor& c) {
        kobk::writeIdList(c, sampleIds(static_cast<std::size_t>(state.range(0))));
    });
    measureAgainstMemcpy(state, image.size(), [&] {
        kobk::ByteCursor cursor(image.data(), image.size());
        kobk::IdList ids;
        kobk::readIdList(cursor, ids);
        benchmark::DoNotOptimize(ids.data());
    });
}

// The view benchmarks take no Arg because their batch size is fixed; they must not call
// state.range.
BENCHMARK(BM_EncodeViewData)->UseManualTime();
BENCHMARK(BM_DecodeViewData)->UseManualTime();
// Each Arg is a number of points; at 24 bytes apiece the three sizes are about 25 KB, 1.6 MB and
// 25 MB.
BENCHMARK(BM_EncodePointList)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20)->UseManualTime();
BENCHMARK(BM_DecodePointList)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20)->UseManualTime();
BENCHMARK(BM_EncodeCurveList)->Arg(1 << 8)->Arg(1 << 14)->UseManualTime();
BENCHMARK(BM_DecodeCurveList)->Arg(1 << 8)->Arg(1 << 14)->UseManualTime();
// The argument is names per list, and there are three lists, so 16 means 48 names plus the three
// active ones.
BENCHMARK(BM_EncodeStrings)->Arg(1 << 4)->Arg(1 << 12)->UseManualTime();
BENCHMARK(BM_DecodeStrings)->Arg(1 << 4)->Arg(1 << 12)->UseManualTime();
BENCHMARK(BM_EncodeIdList)->Arg(1 << 16)->UseManualTime();
BENCHMARK(BM_DecodeIdList)->Arg(1 << 16)->UseManualTime();

} // namespace

BENCHMARK_MAIN();

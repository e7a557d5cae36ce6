// Dragging a new view across the eight zones around its parent with the
// preview helper's cache warm: each request answers the zone's image file
// from the cache. Counters: "renders", the images rendered during the drag
// (0 once warm), and "vs_stat", the time of one cached request over the time
// of one stat of its image file measured in the same run, the least a
// request must do to know its file is still there.
//
// A place jig's drag across the eight zones, twice, from a fresh jig: each
// sample in a new zone rebuilds the jig's preview, so the first pass renders
// each zone once and the second answers from the cache. Counters:
// "renders_per_zone" (1 when the cache works), and "vs_memcpy", the time per
// sample over the time of copying one preview image's pixels in the same run.

#include "BenchServer.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "editor/KoCvViewPreviewHelper.h"
#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoGiImageBGRA32.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "tests/server/ServerBlockReader.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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
        info.setLayoutId(kodbLayoutManager()->findLayoutNamed(L"Layout1", database));
        info.setDpiResolutionType(96);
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

// The command side of a jig that places one view of the drag's model: its
// description, image previews, and nothing else to ask.
class DragOwner final : public IKoCvViewPlaceJigOwner {
public:
    explicit DragOwner(KoDbViewRepInfo* info) : mInfo(info) {}
    KoCvViewEditorImpl* viewEditor() override { return nullptr; }
    KoDbViewRepInfo* viewRepInfo() override { return mInfo; }
    const KoDbViewRepInfo* baseViewInfo() override { return nullptr; }
    KoDbViewRepInfo* parentViewRepInfo() override { return nullptr; }
    int previewDisplayType() override { return 1; }
    void flushGraphics() override {}
    std::uint32_t stateFlags() override { return 0; }
    void setStateFlags(std::uint32_t, bool) override {}
    MessageFilter ribbonFocusHandler() override { return nullptr; }
    void restoreViewEditorSysVar() override {}
    Vorn::PromptStatus onSelectionCmd(bool) override { return Vorn::eNormal; }
    Vorn::PromptStatus onRepresentationCmd() override { return Vorn::eNormal; }
    Vorn::PromptStatus onOrientationCmd() override { return Vorn::eNormal; }
    Vorn::PromptStatus onHiddenLinesCmd() override { return Vorn::eNormal; }
    Vorn::PromptStatus onScaleCmd() override { return Vorn::eNormal; }
    Vorn::PromptStatus onVisibilityCmd() override { return Vorn::eNormal; }
    Vorn::PromptStatus onViewOptionsCmd(bool, bool) override { return Vorn::eNormal; }
    Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) override {
        keepPrompting = false;
        return Vorn::eNormal;
    }
    bool initSolidExtents(bool, const KoDbObjectIdArray&) override { return true; }
    bool initMerrowSolidExtents() override { return true; }
    void cutBodyPrepared(KoDbObjectId&) override {}
    void syncMerrowCamera() override {}
    const KoDbExtents& solidExtents() override { return mExtents; }
    const KoDbViewRepCamera& msCurrentCamera() override { return mCamera; }

private:
    KoDbViewRepInfo* mInfo;
    KoDbExtents mExtents;
    KoDbViewRepCamera mCamera;
};

constexpr int kZones = 8;
constexpr int kPasses = 2;

void BM_JigDragAcrossZonesTwice(benchmark::State& state) {
    if (!drag())
        drag() = std::make_unique<Drag>();
    Drag& run = *drag();
    DragOwner owner(&run.info);
    double sampleSeconds = 0.0, copySeconds = 0.0;
    std::int64_t samples = 0, copies = 0, renders = 0;
    for (auto _ : state) {
        // The last preview view's block, which the module's transfer would
        // have taken: the server sends the next one only then.
        state.PauseTiming();
        std::vector<std::uint8_t> block;
        readServerBlockBytes(block, 2000);
        state.ResumeTiming();
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBaseProjected);
        KoCvViewPreview preview;
        const Clock::time_point start = Clock::now();
        for (int pass = 0; pass < kPasses; ++pass)
            for (int zone = 1; zone <= kZones; ++zone)
                jig.buildPreview(&preview, zone, 1, false);
        sampleSeconds += secondsSince(start);
        samples += kPasses * kZones;
        renders += jig.previewHelper()->renders();

        state.PauseTiming();
        const KoGiImageBGRA32* image = preview.image();
        if (image == nullptr)
            Drag::fail("no preview image");
        const std::size_t bytes = std::size_t{image->width()} * image->height() * 4;
        std::vector<std::uint8_t> copy(bytes);
        const Clock::time_point reference = Clock::now();
        for (int i = 0; i < kStatsPerBatch; ++i) {
            std::memcpy(copy.data(), image->image(), bytes);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }
        copySeconds += secondsSince(reference);
        copies += kStatsPerBatch;
        state.ResumeTiming();
    }
    state.counters["renders_per_zone"] =
        static_cast<double>(renders) / static_cast<double>(state.iterations() * kZones);
    state.counters["vs_memcpy"] = (sampleSeconds / static_cast<double>(samples)) /
                                  (copySeconds / static_cast<double>(copies));
}
BENCHMARK(BM_JigDragAcrossZonesTwice)->Unit(benchmark::kMillisecond);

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

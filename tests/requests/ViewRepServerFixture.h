#pragma once
// A host drawing with its server document and a sheet for "Layout1", against
// the stand-in server: server views of a model, their hidden-line blocks taken
// from the shared memory as the module's single read takes them, and host
// view reps made from those blocks by the object library.

#include "server/ServerBlockReader.h"
#include "server/ServerDrawingFixture.h"
#include "support/ViewRepFactory.h"

#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class ViewRepServerTest : public ServerDrawingTest {
protected:
    using ViewId = KoCvDrawingMgr::ViewId;

    // Positions of the drawing manager's methods in the server's call log.
    static constexpr int kGetDrawingViewData = 10;
    static constexpr int kIsViewDirty = 18;
    static constexpr int kSetViewDirty = 19;
    static constexpr int kIsDrawingViewResolved = 21;
    static constexpr int kDumpViewBodyOverrides = 51;

    void SetUp() override {
        ServerDrawingTest::SetUp();
        mDocument = openDrawing();
        mWrapper = serverDrawing(mDocument);
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
        ASSERT_EQ(drawings().createSheet(doc(), layout(mDocument, L"Layout1"), mSheet, nullptr),
                  KoCv::eOk);
        mBracket = std::filesystem::canonical(std::filesystem::path(__FILE__).parent_path() /
                                              "../../examples/models/lbracket.kmodel");
    }

    void TearDown() override {
        kotest::resetModelSpaceViewMgrs();
        ServerDrawingTest::TearDown();
    }

    KoDbDatabase* database() const { return mDocument->database(); }
    std::uint32_t doc() const { return mWrapper->drawingDocumentId(); }

    // A copy of the example bracket of the test's own, which a test may remove.
    std::wstring bracketCopy(const std::string& name) const {
        const std::filesystem::path copy = mInstall / name;
        std::filesystem::copy_file(mBracket, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        // The model names its solid's file relative to itself.
        std::filesystem::copy(mBracket.parent_path() / "geometry", mInstall / "geometry",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return win::fromUtf8(copy.string());
    }

    // A base view of the model on the sheet, seen from the front; the block it
    // sends is kept in block.
    ViewId serverView(const std::wstring& model, std::vector<std::uint8_t>& block) {
        kobk::ViewData data;
        data.fullFileName = model;
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        ViewId view = 0;
        EXPECT_EQ(drawings().addBaseView(doc(), mSheet, data, view), KoCv::eOk);
        EXPECT_TRUE(takeBlock(block));
        return view;
    }

    // A server view of the bracket and the host view rep made from its block.
    KoDbObjectId hostView(KoDbViewRep::SourceType source,
                          const KoDbObjectId& parent = KoDbObjectId::kNull,
                          const std::wstring& model = {}) {
        std::vector<std::uint8_t> block;
        serverView(model.empty() ? win::fromUtf8(mBracket.string()) : model, block);
        return testviews::make(testviews::info(database(), source, parent), block);
    }

    KoDbViewRepModelSpaceViewMgr& modelSpaceViews() const {
        return *KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database(), true);
    }

    static ViewId serverIdOf(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        return viewRep.openStatus() == Vorn::eOk ? viewRep->briskenDrawingViewId() : 0;
    }

    // How often the server was asked by the drawing-manager method at the position.
    static int callsOf(int position) {
        const std::string prefix = "dm " + std::to_string(position) + " ";
        int count = 0;
        for (const std::string& call : kotest::serverCallLog())
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // The calls of the drawing-manager method at the position made since the
    // log had that many entries, as the log has them.
    static std::vector<std::string> callsSince(std::size_t from, int position) {
        const std::string prefix = "dm " + std::to_string(position) + " ";
        std::vector<std::string> calls;
        const auto log = kotest::serverCallLog();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].starts_with(prefix))
                calls.push_back(log[i]);
        return calls;
    }

    // The next block the server writes, as bytes.
    static bool takeBlock(std::vector<std::uint8_t>& block) { return readServerBlockBytes(block); }

    KoApDocument* mDocument = nullptr;
    KoCvBdrWrapper* mWrapper = nullptr;
    KoCvDrawingMgr::SheetId mSheet = 0;
    std::filesystem::path mBracket;
};

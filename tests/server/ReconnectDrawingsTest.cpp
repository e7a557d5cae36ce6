// Several drawings open across a server that died: each gets its own server
// document back, and nothing done through one drawing reaches another's.

#include "ServerDrawingFixture.h"

#include "velmirobj/KoDbBdrStorage.h"

#include <set>

namespace {

using SheetId = KoCvDrawingMgr::SheetId;

struct Drawing {
    std::filesystem::path file;
    KoApDocument* document = nullptr;
    // The names of the server document's sheets, in id order from 1.
    std::vector<std::wstring> sheets;
};

class ReconnectDrawingsTest : public ServerDrawingTest, public ::testing::WithParamInterface<int> {
protected:
    KoCvBdrWrapper& wrapperOf(const Drawing& drawing) {
        KoCvBdrWrapper* wrapper = manager().bdrWrapper(drawing.document->database(), false, false);
        EXPECT_NE(wrapper, nullptr);
        return *wrapper;
    }

    // A layout of that name and its server sheet, committed as one server transaction.
    void addSheet(Drawing& drawing, const std::wstring& name) {
        KoCvBdrWrapper& wrapper = wrapperOf(drawing);
        KoCvServerTransaction scope(KoCvServerTransaction::kAll, &wrapper);
        ASSERT_EQ(scope.start(CString(L"Add sheet"), &wrapper), S_OK);
        KoDbObjectId layoutId, block;
        ASSERT_EQ(kodbLayoutManager()->createLayout(name.c_str(), layoutId, block,
                                                    drawing.document->database()),
                  Vorn::eOk);
        SheetId sheet = 0;
        ASSERT_EQ(drawings().createSheet(wrapper.drawingDocumentId(), layoutId, sheet, nullptr),
                  KoCv::eOk);
        drawing.sheets.push_back(name);
        ASSERT_EQ(sheet, drawing.sheets.size());
    }

    // The names of the sheets the drawing's server document holds (ids from
    // 1 until the first missing one).
    std::vector<std::wstring> serverSheets(const Drawing& drawing) {
        std::vector<std::wstring> names;
        const auto doc = wrapperOf(drawing).drawingDocumentId();
        KoString name;
        for (SheetId sheet = 1;
             doc != 0 && drawings().getSheetName(doc, sheet, name, nullptr) == KoCv::eOk; ++sheet)
            names.push_back(name.str());
        KoCv::errorStack().clear();
        return names;
    }

    void expectEveryDocumentAsItsDrawing(const char* when) {
        SCOPED_TRACE(when);
        std::set<std::uint32_t> ids;
        for (const Drawing& drawing : mDrawings) {
            if (!drawing.document)
                continue;
            SCOPED_TRACE(drawing.file.filename().string());
            EXPECT_NE(wrapperOf(drawing).drawingDocumentId(), 0u);
            EXPECT_TRUE(ids.insert(wrapperOf(drawing).drawingDocumentId()).second)
                << "two drawings share a server document";
            EXPECT_EQ(serverSheets(drawing), drawing.sheets);
        }
    }

    static std::uint32_t openServerDocuments() {
        std::uint32_t count = 0;
        EXPECT_EQ(KoCvBrkAppMgr::comClient()->canChangeBrkActiveProject(&count, nullptr), S_OK);
        return count;
    }

    std::vector<Drawing> mDrawings;
};

// Drawings 0, 2, ... were saved before the server died (and changed after,
// which the dead server took with it); the others were never saved. The
// current drawing is the last one opened.
TEST_P(ReconnectDrawingsTest, EachDrawingGetsItsOwnDocumentBackAndKeepsToIt) {
    const int count = GetParam();
    for (int k = 0; k < count; ++k) {
        Drawing& drawing = mDrawings.emplace_back();
        drawing.file = mInstall / ("several-" + std::to_string(k) + ".dwg");
        drawing.document = koDocManagerPtr()->openDocument(drawing.file.wstring().c_str());
        ASSERT_NE(serverDrawing(drawing.document), nullptr);
        for (int j = 0; j <= k; ++j)
            ASSERT_NO_FATAL_FAILURE(
                addSheet(drawing, L"D" + std::to_wstring(k) + L"-" + std::to_wstring(j)));
        if (k % 2 == 1) {
            drawing.sheets.clear(); // never stored: a new document comes back
            continue;
        }
        ASSERT_EQ(koDocManagerPtr()->saveDocument(drawing.document), Vorn::eOk);
        ASSERT_TRUE(KoDbBdrStorage::hasBdrStorage(drawing.document->database()));
        const std::vector<std::wstring> stored = drawing.sheets;
        ASSERT_NO_FATAL_FAILURE(addSheet(drawing, L"unsaved"));
        drawing.sheets = stored;
    }

    killServer();
    ASSERT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    expectEveryDocumentAsItsDrawing("after the reconnect");
    for (const Drawing& drawing : mDrawings) {
        EXPECT_FALSE(wrapperOf(drawing).isModified());
        EXPECT_EQ(wrapperOf(drawing).undoCount(), 0u) << "the dead server's transactions are gone";
    }
    EXPECT_EQ(openServerDocuments(), static_cast<std::uint32_t>(count));

    for (Drawing& drawing : mDrawings)
        ASSERT_NO_FATAL_FAILURE(addSheet(drawing, L"edited"));
    expectEveryDocumentAsItsDrawing("after an edit through each drawing");

    for (Drawing& drawing : mDrawings) {
        ASSERT_EQ(koDocManagerPtr()->saveDocument(drawing.document), Vorn::eOk);
        EXPECT_FALSE(wrapperOf(drawing).isModified());
    }
    expectEveryDocumentAsItsDrawing("after saving each");

    for (std::size_t k = 0; k < mDrawings.size(); ++k) {
        ASSERT_EQ(koDocManagerPtr()->closeDocument(mDrawings[k].document), Vorn::eOk);
        mDrawings[k].document = nullptr;
        EXPECT_EQ(openServerDocuments(), mDrawings.size() - k - 1);
        expectEveryDocumentAsItsDrawing("after closing one");
    }

    for (Drawing& drawing : mDrawings)
        drawing.document = koDocManagerPtr()->openDocument(drawing.file.wstring().c_str());
    expectEveryDocumentAsItsDrawing("each file opened again");
    EXPECT_TRUE(KoCv::errorStack().empty());
}

INSTANTIATE_TEST_SUITE_P(Drawings, ReconnectDrawingsTest, ::testing::Values(2, 3),
                         [](const auto& info) { return std::to_string(info.param); });

// A drawing opened while the server is gone cannot get its document then;
// the reconnect gives it the one its file stores, although another drawing
// has become current since.
TEST_F(ReconnectDrawingsTest, DrawingOpenedWhileTheServerIsGoneGetsItsDocumentAtTheReconnect) {
    Drawing& late = mDrawings.emplace_back();
    late.file = mInstall / "opened-late.dwg";
    late.document = koDocManagerPtr()->openDocument(late.file.wstring().c_str());
    serverDrawing(late.document);
    ASSERT_NO_FATAL_FAILURE(addSheet(late, L"kept"));
    ASSERT_EQ(koDocManagerPtr()->saveDocument(late.document), Vorn::eOk);
    ASSERT_EQ(koDocManagerPtr()->closeDocument(late.document), Vorn::eOk);

    killServer();
    late.document = koDocManagerPtr()->openDocument(late.file.wstring().c_str());
    EXPECT_EQ(wrapperOf(late).drawingDocumentId(), 0u);
    Drawing& current = mDrawings.emplace_back();
    current.file = mInstall / "current.dwg";
    current.document = koDocManagerPtr()->openDocument(current.file.wstring().c_str());
    KoCv::errorStack().clear();

    ASSERT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    expectEveryDocumentAsItsDrawing("after the reconnect");
}

// The files the dead server had the documents in are not left behind: the
// one a reconnect replaces, and the one of a drawing closed while no server
// was there to close it.
TEST_F(ReconnectDrawingsTest, FilesOfTheDeadServersDocumentsAreRemoved) {
    std::vector<std::filesystem::path> files;
    for (const char* name : {"kept.dwg", "closed.dwg"}) {
        Drawing& drawing = mDrawings.emplace_back();
        drawing.file = mInstall / name;
        drawing.document = koDocManagerPtr()->openDocument(drawing.file.wstring().c_str());
        serverDrawing(drawing.document);
        ASSERT_NO_FATAL_FAILURE(addSheet(drawing, L"stored"));
        ASSERT_EQ(koDocManagerPtr()->saveDocument(drawing.document), Vorn::eOk);
        KoString file;
        ASSERT_EQ(
            drawings().getDrawingDocName(wrapperOf(drawing).drawingDocumentId(), file, nullptr),
            KoCv::eOk);
        files.push_back(win::toUtf8(file.str()));
        ASSERT_TRUE(std::filesystem::exists(files.back()));
    }

    killServer();
    ASSERT_EQ(koDocManagerPtr()->closeDocument(mDrawings[1].document), Vorn::eOk);
    mDrawings[1].document = nullptr;
    EXPECT_FALSE(std::filesystem::exists(files[1])) << "closed while the server was gone";
    ASSERT_EQ(manager().checkConnectBriskenStatus(), KoCv::eOk);
    EXPECT_FALSE(std::filesystem::exists(files[0])) << "replaced by the reopened document's";
    expectEveryDocumentAsItsDrawing("after the reconnect");
}

} // namespace

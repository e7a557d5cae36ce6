#pragma once
// Host drawings with their server drawing documents, end to end: the server
// manager connected to the stand-in server, the host's drawing events and
// the object library's undo and redo of partial-undo entries forwarded to the
// current manager as the module's reactors do, and a drawing file of the
// test's own.

#include "AppMgrServerFixture.h"
#include "platform/velmirobj/RecordingEventReactor.h"

#include "kodb/KoDbLayoutManager.h"
#include "server/KoCvServerTransaction.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"

// What the module's event reactor does with a host undo or redo of a server
// transaction's entry: client type 1 undoes, 2 redoes.
class UndoForwardingReactor : public RecordingEventReactor {
public:
    void processUndoRedo(KoDbDatabase* database, int clientType, std::uint64_t number,
                         const KoString& name) override {
        RecordingEventReactor::processUndoRedo(database, clientType, number, name);
        std::uint32_t count = 0;
        results.push_back(
            KoCvBrkAppMgr::instance().processUndoRedo(database, clientType == 1, count));
    }
    std::vector<KoCv::ErrorStatus> results;
};

class ServerDrawingTest : public AppMgrServerTest {
protected:
    void SetUp() override {
        AppMgrServerTest::SetUp();
        mFile = mInstall / ("drawing-" + std::to_string(++sDrawing) + ".dwg");
        KoCorvaneEventReactorMgr::setCorvaneEventReactor(&mUndoReactor);
        beforeServerStarts();
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        KoCv::errorStack().clear();
    }

    void TearDown() override {
        AppMgrServerTest::TearDown();
        KoCorvaneEventReactorMgr::setCorvaneEventReactor(nullptr);
    }

    // Where a test sets the stand-in server's controls, which travel to the
    // server when it starts.
    virtual void beforeServerStarts() {}

    // Opens the test's drawing file (a new drawing until it was saved).
    KoApDocument* openDrawing() {
        return koDocManagerPtr()->openDocument(win::fromUtf8(mFile.string()).c_str());
    }

    // The drawing's wrapper, with a server document made when it has none.
    KoCvBdrWrapper* serverDrawing(KoApDocument* document) {
        return manager().bdrWrapper(document->database(), true, true);
    }

    static KoDbObjectId layout(KoApDocument* document, const wchar_t* name) {
        return kodbLayoutManager()->findLayoutNamed(name, document->database());
    }

    static KoCvDrawingMgr& drawings() { return manager().drawingMgr(); }

    // A server sheet for the layout, made inside the server transaction scope.
    static KoCvDrawingMgr::SheetId addSheet(KoCvServerTransaction& scope, KoCvBdrWrapper& wrapper,
                                            const KoDbObjectId& layoutId) {
        EXPECT_EQ(scope.start(CString(L"Add sheet"), &wrapper), S_OK);
        KoCvDrawingMgr::SheetId sheet = 0;
        EXPECT_EQ(drawings().createSheet(wrapper.drawingDocumentId(), layoutId, sheet, nullptr),
                  KoCv::eOk);
        return sheet;
    }

    // Whether the wrapper's server document has the sheet.
    static bool hasSheet(const KoCvBdrWrapper& wrapper, KoCvDrawingMgr::SheetId sheet) {
        KoString name;
        const bool found =
            drawings().getSheetName(wrapper.drawingDocumentId(), sheet, name, nullptr) == KoCv::eOk;
        KoCv::errorStack().clear();
        return found;
    }

    std::filesystem::path mFile;
    UndoForwardingReactor mUndoReactor;
    static inline int sDrawing = 0;
};

// Whether a view is dirty or unresolved, as one decision table over the
// source type, the mode, the sketch mode and what can go wrong. Model-file
// views and desktop Merrow views are answered by the real stand-in server;
// model-space views, and Merrow views in cloud-model mode, by the drawing's
// model-space view manager without a server call.

#include "ViewRepServerFixture.h"

#include "kodb/testing.h"
#include "kopal/testing.h"
#include "requests/KoCvViewRepUtil.h"
#include "velmirobj/KoRxSketchManager.h"

#include <memory>

namespace {

using Source = KoDbViewRep::SourceType;

// A row holds one value of this type, so it has at most one fault. Three of them change what
// viewOf builds, nullId changes only what it returns, and openRefused is switched on by the test
// once viewOf is done, because viewOf itself has to open the view.
enum class Broken {
    none,
    noWrapper,       // a drawing the application manager has no wrapper for
    serverCallFails, // the view rep names a server view the server does not have
    erased,
    openRefused,
    nullId,
};

// The fields down to broken are the setup, the last three the expected answers. The defaults
// describe a clean, resolved view that the server is asked about, so a row spells out only what
// departs from that.
struct Case {
    const char* name;
    Source source;
    bool cloud = false;
    bool sketchMode = false;
    bool serverDirty = false;
    bool modelGone = false; // the server can no longer resolve the model file
    bool managerDirty = false;
    bool managerUnresolved = false;
    Broken broken = Broken::none;
    bool dirty = false;
    bool unresolved = false;
    bool serverAsked = true;
};

// clang-format off
const Case kCases[] = {
    {.name = "file, dirty on the server", .source = KoDbViewRep::kFile, .serverDirty = true,
     .dirty = true},
    {.name = "file, model gone", .source = KoDbViewRep::kFile, .modelGone = true,
     .unresolved = true},
    {.name = "file in sketch mode", .source = KoDbViewRep::kFile, .sketchMode = true,
     .serverDirty = true},
    {.name = "model space, manager dirty", .source = KoDbViewRep::kModelSpace,
     .serverDirty = true, .modelGone = true, .managerDirty = true, .dirty = true,
     .serverAsked = false},
    {.name = "model space, source lost", .source = KoDbViewRep::kModelSpace,
     .managerUnresolved = true, .unresolved = true, .serverAsked = false},
    {.name = "model space in sketch mode", .source = KoDbViewRep::kModelSpace,
     .sketchMode = true, .managerDirty = true, .serverAsked = false},
    {.name = "model space, cloud", .source = KoDbViewRep::kModelSpace, .cloud = true,
     .managerDirty = true, .managerUnresolved = true, .dirty = true, .unresolved = true,
     .serverAsked = false},
    {.name = "Merrow, desktop: the server resolves", .source = KoDbViewRep::kMerrow,
     .managerDirty = true, .managerUnresolved = true, .dirty = true},
    {.name = "Merrow, desktop, model gone", .source = KoDbViewRep::kMerrow, .modelGone = true,
     .unresolved = true},
    {.name = "Merrow, cloud: the manager resolves", .source = KoDbViewRep::kMerrow,
     .cloud = true, .modelGone = true, .managerDirty = true, .dirty = true,
     .serverAsked = false},
    {.name = "Merrow, cloud, source lost", .source = KoDbViewRep::kMerrow, .cloud = true,
     .managerUnresolved = true, .unresolved = true, .serverAsked = false},
    {.name = "file without wrapper", .source = KoDbViewRep::kFile, .serverDirty = true,
     .broken = Broken::noWrapper, .unresolved = true, .serverAsked = false},
    {.name = "file, server call fails", .source = KoDbViewRep::kFile,
     .broken = Broken::serverCallFails, .unresolved = true},
    {.name = "erased", .source = KoDbViewRep::kFile, .serverDirty = true,
     .broken = Broken::erased, .unresolved = true, .serverAsked = false},
    {.name = "does not open", .source = KoDbViewRep::kModelSpace, .managerDirty = true,
     .broken = Broken::openRefused, .unresolved = true, .serverAsked = false},
    {.name = "null id", .source = KoDbViewRep::kFile, .broken = Broken::nullId,
     .unresolved = true, .serverAsked = false},
};
// clang-format on

class ViewRepStateTest : public ViewRepServerTest {
protected:
    // The view of the case, with the server and the manager set as it says.
    KoDbObjectId viewOf(const Case& c, int index) {
        // The index gives each row a model file of its own, model-1.kmodel for the first, so a row
        // that removes its file leaves the models of later rows alone.
        const std::wstring model = bracketCopy("model-" + std::to_string(index) + ".kmodel");
        std::vector<std::uint8_t> block;
        const ViewId server = serverView(model, block);
        // The server's flag is set for model-space rows as well. The row with a dirty manager also
        // sets serverDirty and modelGone and still expects a resolved view, so the server's state
        // must not leak into that answer.
        EXPECT_EQ(drawings().setViewDirty(doc(), server, c.serverDirty), KoCv::eOk);
        if (c.modelGone)
            std::filesystem::remove(win::toUtf8(model));
        KoDbDatabase* drawing = database();
        // The second drawing is kept in the fixture because the returned id is used after this
        // method ends.
        if (c.broken == Broken::noWrapper) {
            mOther = std::make_unique<KoDbDatabase>();
            drawing = mOther.get();
        }
        // The block now names a server view far above the one just made, 1003 instead of 3 for
        // instance. The view rep still opens, so it is the server call that fails.
        if (c.broken == Broken::serverCallFails)
            block = testviews::blockBytes(server + 1000, {});
        const KoDbObjectId id = testviews::make(testviews::info(drawing, c.source), block);
        // The first desktop Merrow row sets both flags but expects only dirty: there the manager
        // answers the dirty question and the server the unresolved one.
        if (c.managerDirty || c.managerUnresolved) {
            KoDbViewRepModelSpaceViewMgr* manager =
                KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(drawing, true);
            manager->setViewDirty(id, c.managerDirty);
            manager->setViewUnresolved(id, c.managerUnresolved);
        }
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForWrite);
        if (c.sketchMode) {
            EXPECT_EQ(viewRep->getSketchManager()->enterSketchMode(), Vorn::eOk);
        }
        if (c.broken == Broken::erased) {
            EXPECT_EQ(viewRep->erase(), Vorn::eOk);
        }
        return c.broken == Broken::nullId ? KoDbObjectId::kNull : id;
    }

    std::unique_ptr<KoDbDatabase> mOther;
};

TEST_F(ViewRepStateTest, DirtyAndUnresolvedAsOneDecisionTable) {
    int index = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const KoDbObjectId id = viewOf(c, ++index);
        if (c.broken == Broken::openRefused)
            kotest::setOpenRefused(id, true);
        kotest::setMerrowDoc(c.cloud);
        // Counted after viewOf, because building the row already calls the server. The two kinds
        // of call are summed, so one call of either kind is enough for serverAsked.
        const int asked = callsOf(kIsViewDirty) + callsOf(kIsDrawingViewResolved);

        EXPECT_EQ(KoCvViewRepUtil::isViewRepDirty(id), c.dirty);
        EXPECT_EQ(KoCvViewRepUtil::isViewRepUnresolved(id), c.unresolved);
        EXPECT_EQ(callsOf(kIsViewDirty) + callsOf(kIsDrawingViewResolved) > asked, c.serverAsked);

        // Both switches outlive the loop body. Without this, the row after a cloud row would build
        // its view in cloud mode.
        kotest::setMerrowDoc(false);
        kotest::setOpenRefused(id, false);
        KoCv::errorStack().clear();
    }
}

} // namespace

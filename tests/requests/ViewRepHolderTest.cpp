// The view holder of the view commands: the context it makes by action, the
// preparation of a new or edited view, and of its request.

#include "RequestFixture.h"

#include "kocore/KoApDocManager.h"
#include "kocore/testing.h"
#include "kodb/KoDbDatabase.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvCutViewRequestContext.h"
#include "requests/KoCvViewRep.h"
#include "support/FreshProcess.h"
#include "support/LongWorkHost.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <typeinfo>

namespace {

// Drives KoCvViewRep through its constructor, initialize() and prepareRequest(). The context test
// needs no server and builds on a bare database; the others use the fixture's open drawing and its
// server wrapper. Tests steer a holder by writing to the KoDbViewRepInfo behind
// viewRequestContext() before the call, and read the result from that same object, from the status
// returned, or from the server and status logs. Because initialize() does some work once per
// process, the test of that work runs in a process of its own.
class ViewRepHolder : public RequestTest {
protected:
    static constexpr int kDisableGlobalStyles = 35;
    static constexpr int kLoadServerLibraries = 73;

    // The logged calls of the drawing manager's method, as their argument texts.
    static std::vector<std::string> argumentsOf(int position) {
        const std::string prefix = "dm " + std::to_string(position);
        std::vector<std::string> calls;
        // A call may be logged without arguments, so the prefix has no trailing space and the
        // character after it is checked instead: position 3 must not match "dm 35 -1". What is
        // kept starts with the separating space, so that call yields " -1" for position 35.
        for (const std::string& call : kotest::serverCallLog())
            if (call.rfind(prefix, 0) == 0 &&
                (call.size() == prefix.size() || call[prefix.size()] == ' '))
                calls.push_back(call.substr(prefix.size()));
        return calls;
    }
};

TEST(ViewRepHolderContext, TheContextFollowsTheAction) {
    KoDbDatabase db;
    // The id is only carried through the context and compared; the test opens nothing under this
    // handle.
    const KoDbObjectId someView(&db, KoDbHandle(0x2a));
    struct Case {
        KoCvViewRep::CreateActionType action;
        KoDbObjectId viewRepId;
        const std::type_info* context; // null: none
        KoDbViewRep::ViewType viewType;
    };
    // kSketch appears twice because the view id decides there: without one there is no context,
    // with one there is a plain context. Where the holder sets no view type, the expected value is
    // read from a fresh KoDbViewRepInfo, so the table follows that default.
    const Case cases[] = {
        {KoCvViewRep::kBase,
         {},
         &typeid(KoCvBaseProjectedViewRequestContext),
         KoDbViewRepInfo().viewType()},
        {KoCvViewRep::kProjected,
         {},
         &typeid(KoCvBaseProjectedViewRequestContext),
         KoDbViewRep::kProjectedView},
        {KoCvViewRep::kSection, {}, &typeid(KoCvCutViewRequestContext), KoDbViewRep::kSectionView},
        {KoCvViewRep::kDetail, {}, &typeid(KoCvCutViewRequestContext), KoDbViewRep::kDetailView},
        {KoCvViewRep::kNoAction, {}, nullptr, {}},
        {KoCvViewRep::kSketch, {}, nullptr, {}},
        {KoCvViewRep::kSketch, someView, &typeid(KoCvViewRequestContext),
         KoDbViewRepInfo().viewType()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const KoCvViewRep holder(c.action, c.viewRepId);
        KoCvViewRequestContext* context = holder.viewRequestContext();
        if (!c.context) {
            EXPECT_EQ(context, nullptr);
            continue;
        }
        ASSERT_NE(context, nullptr);
        // typeid compares the exact dynamic type, so a derived context would not pass where the
        // plain KoCvViewRequestContext is expected.
        EXPECT_EQ(typeid(*context), *c.context);
        EXPECT_EQ(context->viewRepInfo()->viewType(), c.viewType);
        EXPECT_EQ(context->viewRepInfo()->viewRepId(), c.viewRepId);
        // Construction leaves the server wrapper unset; prepareRequest() is what supplies it.
        EXPECT_EQ(context->bdrWrapper(), nullptr);
    }
    // The constructor that takes only an id means editing: a null id gives no context, a valid one
    // a context carrying that id.
    EXPECT_EQ(KoCvViewRep(KoDbObjectId::kNull).viewRequestContext(), nullptr);
    const KoCvViewRep edit(someView);
    ASSERT_NE(edit.viewRequestContext(), nullptr);
    EXPECT_EQ(edit.viewRequestContext()->viewRepInfo()->viewRepId(), someView);
}

// Only the first preparation of the process loads the server's libraries,
// with the global styles switched off around it, under the status text.
TEST_F(ViewRepHolder, OnlyTheFirstPreparationLoadsTheServersLibraries) {
    // An earlier test in the same process may already have used up the one load, which would leave
    // none to count here.
    kotest::inFreshProcess([&] {
        const std::size_t stylesBefore = argumentsOf(kDisableGlobalStyles).size();
        // Each run makes a new holder, so the load is shown to be once per process and not once
        // per holder.
        for (int run = 0; run < 2; ++run) {
            KoCvViewRep holder(KoCvViewRep::kBase);
            EXPECT_EQ(holder.initialize(), Vorn::eOk) << run;
        }
        EXPECT_EQ(argumentsOf(kLoadServerLibraries).size(), 1u);
        const std::vector<std::string> styles = argumentsOf(kDisableGlobalStyles);
        // Calls logged before the runs are cut off. Exactly two remain for two runs, so the second
        // run does not touch the styles at all.
        EXPECT_EQ(std::vector<std::string>(styles.begin() + stylesBefore, styles.end()),
                  (std::vector<std::string>{" -1", " 0"}));
        const auto& status = kotest::statusObjectLog();
        ASSERT_EQ(status.size(), 2u);
        EXPECT_TRUE(status[0].start);
        EXPECT_EQ(status[0].text, L"[570]");
        EXPECT_FALSE(status[1].start);
    });
}

// The long-work bracket closes on every way out.
TEST_F(ViewRepHolder, PreparationClosesTheLongWorkBracketOnEveryPath) {
    KoDbDatabase standalone;
    struct Case {
        const char* name;
        // Runs between the holder's construction and initialize(), so it can change the holder's
        // info as well as the global working database.
        std::function<void(KoCvViewRep&)> arrange;
        KoCvViewRep::CreateActionType action;
        Vorn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"nothing to prepare", [](KoCvViewRep&) {}, KoCvViewRep::kNoAction, Vorn::eInvalidId},
        {"no working database",
         [](KoCvViewRep&) { kodbHostApplicationServices()->setWorkingDatabase(nullptr); },
         KoCvViewRep::kBase, Vorn::eRefused},
        {"no active layout",
         [&](KoCvViewRep& holder) {
             // With a database already in the info, preparation gets past the point where the
             // previous case is refused, and fails later, at the layout.
             holder.viewRequestContext()->viewRepInfo()->setDatabase(&standalone);
             kodbHostApplicationServices()->setWorkingDatabase(nullptr);
         },
         KoCvViewRep::kBase, Vorn::eNullDatabase},
        {"a new view", [](KoCvViewRep&) {}, KoCvViewRep::kBase, Vorn::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases clear this global, and the next case would otherwise inherit the null.
        kodbHostApplicationServices()->setWorkingDatabase(database());
        // A new host for each case starts its counts at zero.
        const kotest::LongWorkHost host;
        KoCvViewRep holder(c.action);
        c.arrange(holder);
        EXPECT_EQ(holder.initialize(), c.expected);
        EXPECT_EQ(host.begins, 1);
        EXPECT_EQ(host.ends, 1);
    }
}

TEST_F(ViewRepHolder, ANewViewTakesTheDrawingAndItsActiveLayout) {
    KoCvViewRep holder(KoCvViewRep::kProjected);
    KoDbViewRepInfo& info = *holder.viewRequestContext()->viewRepInfo();
    info.setViewStyleType(KoDbViewRep::ViewStyleType{1});
    // Set to true first, so that the false expected below proves initialize() cleared it.
    info.setAllowRemoveHiddenLine(true);
    ASSERT_EQ(holder.initialize(), Vorn::eOk);
    EXPECT_EQ(info.database(), database());
    EXPECT_EQ(holder.viewRequestContext()->database(), database());
    KoDbObjectId active;
    ASSERT_EQ(KoDbViewRepUtil::getActiveLayoutId(active), Vorn::eOk);
    EXPECT_EQ(info.layoutId(), active);
    EXPECT_FALSE(info.isEditing());
    EXPECT_FALSE(info.allowRemoveHiddenLine()) << "cleared for view style 1";
}

TEST_F(ViewRepHolder, AnEditedViewIsDescribedFromTheDrawing) {
    const KoDbObjectId existing = hostView(KoDbViewRep::kFile);
    KoCvViewRep holder(existing);
    ASSERT_EQ(holder.initialize(), Vorn::eOk);
    const KoDbViewRepInfo& info = *holder.viewRequestContext()->viewRepInfo();
    EXPECT_TRUE(info.isEditing());
    EXPECT_EQ(info.fullFileName(), win::fromUtf8(mBracket.string()));
}

// Only a new base view makes the drawing's server drawing; any other view
// needs the one there is.
TEST_F(ViewRepHolder, OnlyANewBaseViewMakesTheServerDrawing) {
    KoApDocument* other =
        koDocManagerPtr()->openDocument(win::fromUtf8((mInstall / "other.dwg").string()).c_str());
    ASSERT_NE(other, nullptr);
    // Makes sure the drawing has no server drawing, whatever opening it did; otherwise the first
    // two cases could find one.
    manager().destroyBdrWrapper(other->database());
    struct Case {
        KoCvViewRep::CreateActionType action;
        int expected;
    };
    // The base view must come last: it creates the server drawing that the other two have to find
    // missing to get status 2.
    for (const Case& c : {Case{KoCvViewRep::kProjected, 2}, Case{KoCvViewRep::kSection, 2},
                          Case{KoCvViewRep::kBase, 0}}) {
        SCOPED_TRACE(c.action);
        KoCvViewRep holder(c.action);
        // initialize() is skipped here, so the database it would have filled in is set by hand.
        holder.viewRequestContext()->viewRepInfo()->setDatabase(other->database());
        EXPECT_EQ(holder.prepareRequest(), c.expected);
    }
    // The holders are gone by now, so the server drawing outlives the holder that made it.
    KoCvBdrWrapper* made = manager().bdrWrapper(other->database(), false, false);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->drawingDocumentId(), 0u);
}

TEST_F(ViewRepHolder, AModelSpaceViewIsComputedFromItsManifest) {
    for (KoDbViewRep::SourceType source : {KoDbViewRep::kModelSpace, KoDbViewRep::kMerrow}) {
        SCOPED_TRACE(source);
        KoCvViewRep holder(KoCvViewRep::kBase);
        KoDbViewRepInfo& info = *holder.viewRequestContext()->viewRepInfo();
        info.setDatabase(database());
        info.setSourceType(source);
        ASSERT_EQ(holder.prepareRequest(), 0);
        // The drawing already has a server drawing, so even a new base view reuses that wrapper.
        EXPECT_EQ(holder.viewRequestContext()->bdrWrapper(), mWrapper);
        const KoString manifest = source == KoDbViewRep::kModelSpace
                                      ? modelSpaceViews().manifestFilePath()
                                      : modelSpaceViews().merrowManifestFilePath();
        // Without this check two empty paths would compare equal below and the test would pass
        // with no manifest.
        EXPECT_FALSE(manifest.isEmpty());
        EXPECT_EQ(KoString(info.fullFileName()), manifest);
    }
}

} // namespace

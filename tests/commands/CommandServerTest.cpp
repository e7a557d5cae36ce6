// A view command against the stand-in server: it becomes its document's view
// editor for an example model, proposes the model's automatic scale, and its
// options prompt changes the view's properties without a server call.

#include "CommandFixture.h"
#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoGiTransientTesting.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "modelserver/testing.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvChangeDefinitions.h"
#include "requests/KoCvRequestMgr.h"
#include "server/AppMgrServerFixture.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvErrorList.h"
#include "support/RecordingRequest.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRep.h"
#include "win/Utf16.h"

#include <filesystem>

namespace {

// Joins the server fixture with the command parts: each test starts with a drawing known to the
// server and a base view command whose description names the example assembly at scale 1 on
// Layout1.
class CommandOnServer : public AppMgrServerTest, protected CommandParts {
protected:
    // The order matters. Request types are registered ahead of the manager's own, the manager runs
    // before the document is opened, and the drawing has its server document before the command
    // starts.
    void SetUp() override {
        AppMgrServerTest::SetUp();
        registerOwnRequests();
        // Kept from the start, so a round that asks the server nothing shows.
        kotest::setServerCallLog(true);
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        mDocument = koDocManagerPtr()->openDocument(
            win::fromUtf8((mInstall / "command.dwg").string()).c_str());
        // Zero would mean that the drawing has no document on the server, and the requests run
        // against this id.
        ASSERT_NE(manager().bdrWrapper(mDocument->database(), true, true)->drawingDocumentId(), 0u);
        startCommand();
        info = command->makeViewRep(KoCvViewRep::kBase);
        // The path is built from this source file, so the working directory does not matter. The
        // canonical form exists only for a file that is there: a missing model throws here and not
        // later in a server call.
        const std::filesystem::path model =
            std::filesystem::canonical(std::filesystem::path(__FILE__).parent_path() /
                                       "../../examples/models/assembly.kmodel");
        info->setFullFileName(KoString(win::fromUtf8(model.string())));
        info->setLayoutId(kodbLayoutManager()->findLayoutNamed(L"Layout1", mDocument->database()));
        info->setScale(1.0);
        // The definitions read their names from the resources the command
        // attached: made before, their names are empty and no request runs.
        manager().changeDefinitions().clear();
        manager().changeDefinitions().registerAll();
    }
    // The command goes first, while the manager and the server it worked with are still up.
    void TearDown() override {
        stopCommand();
        AppMgrServerTest::TearDown();
    }

    // Before the manager registers its own: the first registration of a
    // type stays.
    virtual void registerOwnRequests() {}

    KoApDocument* mDocument = nullptr;
    KoDbViewRepInfo* info = nullptr;
};

TEST_F(CommandOnServer, BecomesTheViewEditorProposesItsScaleAndPromptsWithoutTheServer) {
    KoCvDocInfo* docInfo = nullptr;
    // The document's info comes back through the first argument, which is null until the call
    // succeeds.
    ASSERT_EQ(command->setAsViewEditor(docInfo, info, nullptr), KoCv::eOk);
    EXPECT_EQ(docInfo->viewEditor(), command.get());
    EXPECT_TRUE(command->isAssembly());

    // An assembly 40 by 20 by 10 cm, seen from the front on A4 less margins.
    auto jig = std::make_unique<TestPlaceJig>();
    jig->hasExtents = true;
    jig->extentsMax = KoGePoint3d(40, 20, 10);
    command->setPlaceJig(std::move(jig));
    EXPECT_TRUE(command->autoScaleToLayout(true));
    // The model is 40 cm or 400 mm wide, more than the 364 mm diagonal of a whole A4 sheet, so a
    // scale that fits it to a part of that sheet has to be below 1.
    EXPECT_LT(info->scale(), 1.0);
    EXPECT_FALSE(info->scaleId().isNull()) << "a scale of the drawing's list";

    // The log has been running since set-up, so the count is taken right before the prompts and
    // compared right after them.
    const std::size_t calls = kotest::serverCallLog().size();
    // Each option keyword is followed by its value, and the representation prompt has a level of
    // its own that eXit leaves. The last EXIT ends the options prompt itself.
    answers({L"REPRESENTATION", L"Design", L"exploded", L"eXit", L"ORIENTATION", L"Right",
             L"HIDDEN", L"Shaded", L"SCALE", L"1:2", L"EXIT"});
    EXPECT_EQ(command->onViewOptionsCmd(true, true), Vorn::eNormal);
    // Typed in lower case, stored with a capital: the name is matched without regard to case and
    // kept in the other spelling.
    EXPECT_EQ(info->designView(), L"Exploded");
    EXPECT_EQ(command->orientation(), KoDbViewRep::ViewOrientType(2));
    EXPECT_EQ(command->viewStyleType(false), KoDbViewProp::ViewStyleType(3));
    // The typed 1:2 replaces the automatic scale that was applied before.
    EXPECT_EQ(info->scale(), 0.5);
    // An answer left over would mean that a prompt was skipped or ended early.
    EXPECT_TRUE(kotest::pendingAnswers().empty());
    EXPECT_EQ(kotest::serverCallLog().size(), calls) << "an options round asks the server nothing";

    // The base view's request makes the view on the server drawing and on
    // the layout, names it in the description and leaves the view clean.
    KoCv::errorStack().clear();
    EXPECT_TRUE(command->processRequests());
    EXPECT_TRUE(KoCv::errorStack().records().empty());
    EXPECT_EQ(command->dirtyFlags(), 0u);
    EXPECT_EQ(command->requestMessages, 1);
    KoDbObjectIdArray onLayout;
    {
        KoDbObjectPointer<KoDbLayout> layout(info->layoutId(), KoDbOpenMode::kForRead);
        ASSERT_EQ(layout.openStatus(), Vorn::eOk);
        KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layout->getBlockTableRecordId(),
                                                           onLayout);
    }
    // A fatal check, because the lines below read the first element.
    ASSERT_EQ(onLayout.length(), 1);
    EXPECT_EQ(command->viewRep()->viewRequestContext()->viewRepInfo()->viewRepId(), onLayout[0]);
    KoDbObjectPointer<KoDbViewRep> made(onLayout[0], KoDbOpenMode::kForRead);
    ASSERT_EQ(made.openStatus(), Vorn::eOk);
    EXPECT_NE(made->briskenDrawingViewId(), 0u) << "the view the server made";
    EXPECT_EQ(made->viewType(), KoDbViewRep::kBaseView);
    EXPECT_EQ(made->layoutId(), info->layoutId());
}

TEST_F(CommandOnServer, ThePlaceJigsPlacementsBecomeViewsOnTheServer) {
    KoCvDocInfo* docInfo = nullptr;
    ASSERT_EQ(command->setAsViewEditor(docInfo, info, nullptr), KoCv::eOk);
    // The base view, its options prompt left at once, a view right of it
    // and one above it, then Enter.
    answers({L"120,90;150,100", L"EXIT", L"200,120;250,100", L"150,180", L""});
    KoCvViewPlaceJig* jig = command->createPlaceJig(KoCvViewPlaceJig::kBaseProjected);
    ASSERT_EQ(jig->run(), 0);
    EXPECT_TRUE(kotest::pendingAnswers().empty());
    EXPECT_TRUE(info->center().isEqualTo({150, 100, 0}));
    std::vector<KoCvViewPlaceJig::Placement> placed;
    ASSERT_TRUE(jig->getProjectedViewPlacements(placed));
    ASSERT_EQ(placed.size(), 2u);
    // The number stored with a placement tells its direction: 1 for the view on the right, 3 for
    // the one above, in the order in which they were placed.
    EXPECT_EQ(placed[0].first, 1);
    EXPECT_EQ(placed[1].first, 3);
    // Three previews: the base view and the two projected ones.
    EXPECT_EQ(kotest::shownTransients().size(), 3u) << "the views placed stay on screen";

    // The holder hands out its general context; the placements can be set only on the base and
    // projected kind, so the cast also checks that the holder made that one.
    auto* context = dynamic_cast<KoCvBaseProjectedViewRequestContext*>(
        command->viewRep()->viewRequestContext());
    ASSERT_NE(context, nullptr);
    KoCvBaseProjectedViewRequestContext::Placements placements;
    for (const auto& placement : placed)
        placements.append(placement);
    // Must come before the requests are processed: without the placements in the context, the
    // request would have no projected views to make.
    context->setProjectedViewPlacements(placements);
    KoCv::errorStack().clear();
    ASSERT_TRUE(command->processRequests());
    EXPECT_TRUE(KoCv::errorStack().records().empty());

    // The base view and, beside it, its two projected views.
    KoDbObjectIdArray onLayout;
    {
        KoDbObjectPointer<KoDbLayout> layout(info->layoutId(), KoDbOpenMode::kForRead);
        ASSERT_EQ(layout.openStatus(), Vorn::eOk);
        KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layout->getBlockTableRecordId(),
                                                           onLayout);
    }
    ASSERT_EQ(onLayout.length(), 3);
    // Read after the run, since the request writes the new view's id into the description.
    const KoDbObjectId base = info->viewRepId();
    int projected = 0;
    // The order of the ids on the layout is not relied on: the base view is picked out by its id
    // and everything else must be a projected view whose parent it is.
    for (const KoDbObjectId& id : onLayout) {
        KoDbObjectPointer<KoDbViewRep> view(id, KoDbOpenMode::kForRead);
        ASSERT_EQ(view.openStatus(), Vorn::eOk);
        EXPECT_NE(view->briskenDrawingViewId(), 0u) << "a view the server made";
        if (id == base) {
            EXPECT_EQ(view->viewType(), KoDbViewRep::kBaseView);
            continue;
        }
        ++projected;
        EXPECT_EQ(view->viewType(), KoDbViewRep::kProjectedView);
        EXPECT_EQ(KoDbAssocViewRepActionBodyUtil::parentViewRepId(id), base);
    }
    // If the base id were missing from the list, all three views would be counted here and the
    // check would fail.
    EXPECT_EQ(projected, 2);

    // The previews go with the command's jig.
    stopCommand();
    EXPECT_TRUE(kotest::shownTransients().empty());
    EXPECT_EQ(kotest::transientMisuses(), 0);
}

// Each view's request, recorded, runs on the drawing's server document with
// the holder's context; a run that succeeds cleans the view and the command
// counts the views made once.
class CommandOnServerWithRequests : public CommandOnServer {
protected:
    // Puts a recorder in place for each request kind the cases use. The manager registers its own
    // afterwards, and the earlier entries win. The recorder's state is static, so it is reset
    // first to drop what a former test left.
    void registerOwnRequests() override {
        RecordingRequest::reset();
        KoCvRequestMgr& requests = manager().requestMgr();
        requests.registerRequest(kCreateBaseViewRequest,
                                 &RecordingRequest::createFor<kCreateBaseViewRequest>);
        requests.registerRequest(kCreateProjectedViewRequest,
                                 &RecordingRequest::createFor<kCreateProjectedViewRequest>);
        requests.registerRequest(kEditViewRequest, &RecordingRequest::createFor<kEditViewRequest>);
        requests.registerRequest(kCreateSectionViewRequest,
                                 &RecordingRequest::createFor<kCreateSectionViewRequest>);
        requests.registerRequest(kCreateDetailViewRequest,
                                 &RecordingRequest::createFor<kCreateDetailViewRequest>);
    }
    void TearDown() override {
        RecordingRequest::reset();
        CommandOnServer::TearDown();
    }
};

TEST_F(CommandOnServerWithRequests, EachViewRunsTheRequestOfItsKind) {
    // A row gives the holder, the view type and the editing flag, and the request they must lead
    // to. The two detail rows differ in the flag alone, which turns creating into editing.
    struct Case {
        const char* name;
        KoCvViewRep::CreateActionType holder;
        KoDbViewRep::ViewType type;
        bool editing;
        int request; // 0: none runs
    };
    const Case cases[] = {
        {"base", KoCvViewRep::kBase, KoDbViewRep::kBaseView, false, kCreateBaseViewRequest},
        {"projected", KoCvViewRep::kProjected, KoDbViewRep::kProjectedView, false,
         kCreateProjectedViewRequest},
        {"section", KoCvViewRep::kSection, KoDbViewRep::kSectionView, false,
         kCreateSectionViewRequest},
        {"detail", KoCvViewRep::kDetail, KoDbViewRep::kDetailView, false, kCreateDetailViewRequest},
        {"an edited detail view", KoCvViewRep::kDetail, KoDbViewRep::kDetailView, true,
         kEditViewRequest},
        {"view type 1", KoCvViewRep::kBase, KoDbViewRep::kOtherView, false, 0},
    };
    // One command serves all the rows, so its message count keeps growing. This running total
    // follows it: 1 to 5 over the rows that run a request, and still 5 after the last.
    int messages = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRequest::reset();
        RecordingRequest::script.type = c.request;
        // A fresh holder for each row, with its own context and description, replaces the one from
        // the row before.
        KoDbViewRepInfo* made = command->makeViewRep(c.holder);
        made->setViewType(c.type);
        made->setEditing(c.editing);
        // The change of scale makes the view dirty. The check after it is fatal, because a view
        // that was clean already would make the later test for cleaning pass for nothing.
        command->setScale(0.5);
        ASSERT_NE(command->dirtyFlags(), 0u);
        KoCv::errorStack().clear();

        EXPECT_EQ(command->processRequests(), c.request != 0);
        EXPECT_TRUE(KoCv::errorStack().records().empty());
        // Cleaning is tied to a request that ran: in the row without one the flags must still be
        // set.
        EXPECT_EQ(command->dirtyFlags() == 0u, c.request != 0);
        // The comparison adds 1 for a row with a request and 0 otherwise.
        messages += c.request != 0;
        EXPECT_EQ(command->requestMessages, messages);
        if (c.request == 0) {
            EXPECT_TRUE(RecordingRequest::made.empty());
            continue;
        }
        EXPECT_EQ(RecordingRequest::made, (std::vector<int>{c.request}));
        KoCvViewRequestContext* context = command->viewRep()->viewRequestContext();
        // Compared by address: the recorder must have been given the holder's own context and not
        // a copy.
        EXPECT_EQ(RecordingRequest::context, context);
        // The whole log is compared, so the steps must come once each and in this order, and the
        // execute step must name this drawing's document id on the server.
        EXPECT_EQ(
            RecordingRequest::log,
            (std::vector<std::string>{
                "setContext", "begin",
                "execute " + std::to_string(context->bdrWrapper()->drawingDocumentId()), "end"}));
        EXPECT_EQ(RecordingRequest::databaseAtBegin, mDocument->database());
    }
}

} // namespace

// The bodies of a model-space view: chosen for a new view (then its layout),
// chosen again for a view being made or edited through SELECT, and the
// model-space source of the base view command's source choice.

#include "BaseCommandFixture.h"
#include "commands/KoCvMSModelSelectionFilter.h"
#include "kocore/KoEdCommandOptions.h"
#include "kocore/KoEdSelection.h"
#include "kocore/KoEdSelectionTesting.h"
#include "kocore/KoEdView.h"
#include "kocore/testing.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/testing.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "shell/KoCvSystemVariable.h"
#include "support/ModelSpaceBodies.h"
#include "support/NullVelmirHost.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoMemMerrowSource.h"

#include <fstream>

namespace {

// Counts what the command asks of its place jig around a change of layout.
class CountingJig : public KoCvViewPlaceJig {
public:
    // The overrides only count. One hide and one show read as the pair (1, 1), which proves the
    // calls balance but not which came first.
    void hideTransients() override { ++hidden; }
    void showTransients() override { ++shown; }
    int hidden = 0;
    int shown = 0;
};

// Stands in for the Velmir host and counts two notices: the refresh asked for after the bodies of
// a view have changed, and the change of view after a zoom.
class RescanHost : public NullVelmirHost {
public:
    void refreshViewStates() override { ++rescans; }
    void currentViewChanged() override { ++zooms; }
    int rescans = 0;
    int zooms = 0;
};

class ModelSpaceBodies : public BaseCommandTest {
protected:
    void SetUp() override {
        BaseCommandTest::SetUp();
        KoDbDatabase* database = mDocument->database();
        // Three boxes with sides of 10, set apart so that each choice has extents of its own.
        // Together they span 0 to 30 in x and y and 0 to 10 in z, with the centre at (15, 15, 5),
        // while b alone has its centre at (25, 5, 5).
        a = testbodies::add(database, testbodies::box(0, 0, 0, 10, 10, 10));
        b = testbodies::add(database, testbodies::box(20, 0, 0, 30, 10, 10));
        c = testbodies::add(database, testbodies::box(0, 20, 0, 10, 30, 10));
        // Something of the model space that is no body.
        KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(database->modelSpaceId(),
                                                           KoDbOpenMode::kForWrite);
        auto* entity = new KoDbEntity;
        ASSERT_EQ(modelSpace->appendKoDbEntity(other, entity), Vorn::eOk);
        entity->close();
    }
    void TearDown() override {
        // The host set by Reselection is a member of that fixture, so the shared pointer is
        // cleared here, before the fixture is destroyed.
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        BaseCommandTest::TearDown();
    }
    static KoDbObjectIdArray ids(std::initializer_list<KoDbObjectId> list) {
        KoDbObjectIdArray out;
        for (const KoDbObjectId& id : list)
            out.append(id);
        return out;
    }
    // Turns ids into the text the test host reads as a pick, so selections queue up with keywords
    // and Enter as ordinary answers. A removal is the same text after "R ".
    static std::wstring picks(std::initializer_list<KoDbObjectId> list) {
        return kotest::pickText(ids(list));
    }
    std::wstring activeLayout() {
        KoString name;
        kodbLayoutManager()->getActiveLayoutName(name, true, mDocument->database());
        return name.str();
    }
    // Nothing of the body prompt is left behind.
    void expectSelectionCleanedUp() {
        // The prompt sets these up outside the command object. A callback, filter, open set or
        // pick-first selection left over would act on the next prompt, so tests call this after a
        // cancel and a failure as well.
        EXPECT_EQ(KoCvViewCommonCmd::mpSSGetCbkCmd, nullptr);
        EXPECT_EQ(koedGetSSKwordCallback(), nullptr);
        EXPECT_EQ(kotest::ssgetFilterCount(mDocument), 0);
        EXPECT_EQ(kotest::openSelectionSets(), 0);
        EXPECT_TRUE(kotest::pickFirst().isEmpty());
    }

    KoDbObjectId a, b, c, other;
};

// Runs selectMSModels through each end of the body prompt, for a new view (prompt 117, keywords
// 131) and for one that has its bodies already (prompt 518, keywords 517).
TEST_F(ModelSpaceBodies, TheBodyPromptEndsInEveryWayTheViewExpects) {
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    const KoDbObjectIdArray none;
    struct Case {
        const char* name;
        bool newView;
        // The flag and the ids belong together. False with no ids stands for the whole model
        // space, and true for just the ids listed. The call takes both as input and changes them.
        bool partialIn;
        KoDbObjectIdArray idsIn;
        std::vector<std::wstring> typed; // before the layout prompt of a new view
        int activity;
        Vorn::PromptStatus status;
        bool partial;
        KoDbObjectIdArray ids;
        std::vector<unsigned> messages;
        unsigned prompt;
    };
    // "One removed" starts from the whole model space, so a, b and c are selected. Removing b
    // leaves a and c, and the result becomes partial. Picking every body by hand stays partial
    // with three ids, while Enter alone gives the whole model space. A pick of the plain entity is
    // filtered out, which leaves nothing selected and so counts as Enter. LAYout ends a new view
    // with eError, but an existing view keeps its bodies and prints 135.
    const std::vector<Case> cases = {
        {"new: Enter takes all", true, false, none, {L""}, 0, Vorn::eNormal, false, none, {}, 117},
        {"new: Entire", true, false, none, {L"Entire"}, 0, Vorn::eNormal, false, none, {}, 117},
        {"new: LAYout", true, false, none, {L"LAYout"}, 0, Vorn::eError, true, none, {}, 117},
        {"new: some bodies",
         true,
         false,
         none,
         {picks({b}), L""},
         0,
         Vorn::eNormal,
         true,
         ids({b}),
         {},
         117},
        {"new: every body picked",
         true,
         false,
         none,
         {picks({a, b, c}), L""},
         0,
         Vorn::eNormal,
         true,
         ids({a, b, c}),
         {},
         117},
        {"new: what is no body is left out",
         true,
         false,
         none,
         {picks({other}), L""},
         0,
         Vorn::eNormal,
         false,
         none,
         {},
         117},
        {"again: the view's bodies to start with",
         false,
         true,
         ids({a}),
         {L""},
         0,
         Vorn::eNormal,
         true,
         ids({a}),
         {},
         518},
        {"again: one more",
         false,
         true,
         ids({a}),
         {picks({c}), L""},
         0,
         Vorn::eNormal,
         true,
         ids({a, c}),
         {},
         518},
        {"again: all of them to start with",
         false,
         false,
         none,
         {L""},
         0,
         Vorn::eNormal,
         false,
         none,
         {},
         518},
        {"again: one removed",
         false,
         false,
         none,
         {L"R " + picks({b}), L""},
         0,
         Vorn::eNormal,
         true,
         ids({a, c}),
         {},
         518},
        {"again: Entire",
         false,
         true,
         ids({a}),
         {L"Entire"},
         0,
         Vorn::eNormal,
         false,
         none,
         {},
         518},
        {"again: LAYout keeps the view's",
         false,
         true,
         ids({a}),
         {L"LAYout"},
         0,
         Vorn::eNormal,
         true,
         ids({a}),
         {135},
         518},
        {"again in a script: nothing selected keeps the view's",
         false,
         true,
         ids({a}),
         {L""},
         KOED_CMDACTIVE_SCRIPT,
         Vorn::eNormal,
         true,
         ids({a}),
         {135},
         518},
        {"cancel", false, true, ids({a}), {}, 0, Vorn::eCancel, false, none, {}, 518},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        kotest::resetPrompts();
        kotest::clearPrintedMessages();
        // Set on every pass, also to 0, so the script flag of one case does not reach the next.
        kotest::setCommandActive(test.activity);
        for (const std::wstring& text : test.typed)
            kotest::answer(text);
        // Only a new view whose bodies were chosen goes on to the layout prompt. An answer queued
        // for it in the other cases would stay unread and fail the check on pending answers.
        const bool layoutFollows = test.newView && test.status == Vorn::eNormal;
        if (layoutFollows)
            kotest::answer(L"Layout1");
        // The case is const and the call changes both arguments, so it works on copies.
        bool partial = test.partialIn;
        KoDbObjectIdArray chosen = test.idsIn;
        EXPECT_EQ(base->selectMSModels(test.newView, partial, chosen), test.status);
        EXPECT_EQ(partial, test.partial);
        // Both sides are copied to vectors, which compares the order of the ids too: a before c
        // when c is added to a.
        EXPECT_EQ(std::vector<KoDbObjectId>(chosen.begin(), chosen.end()),
                  std::vector<KoDbObjectId>(test.ids.begin(), test.ids.end()));
        EXPECT_EQ(messageIds(), test.messages);
        ASSERT_FALSE(kotest::prompts().empty());
        EXPECT_EQ(kotest::prompts()[0].resourceId, test.prompt);
        EXPECT_EQ(kotest::prompts()[0].keywords, text(test.newView ? 131 : 517));
        // The last prompt shows how far the call went: 519 if it reached the layout, otherwise
        // still the body prompt.
        EXPECT_EQ(kotest::prompts().back().resourceId, layoutFollows ? 519u : test.prompt);
        EXPECT_TRUE(kotest::pendingAnswers().empty());
        expectSelectionCleanedUp();
        if (layoutFollows) {
            EXPECT_EQ(activeLayout(), L"Layout1");
            // The layout prompt made Layout1 current, but each case has to start on the Model tab.
            ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
        }
    }
}

// The callback is a static function and finds its command through mpSSGetCbkCmd, which is set only
// while the body prompt runs. The checks on a live command therefore have to be made from the
// prompt hook.
TEST_F(ModelSpaceBodies, TheKeywordCallbackServesTheCommandOfThePrompt) {
    EXPECT_EQ(KoCvViewCommonCmd::staticSelectMSModelsGetKwordCallback(L"Entire"), nullptr)
        << "no command";
    // A keyword ends the prompt; other text does not.
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    std::vector<std::int32_t> codes;
    kotest::setPromptHook([&](const kotest::PromptRecord&) {
        // A failed ASSERT leaves only the lambda. Nothing is then added to codes, so the
        // comparison at the end fails too.
        ASSERT_EQ(KoCvViewCommonCmd::mpSSGetCbkCmd, base.get());
        // The caller owns the value returned, hence the unique_ptr. "Entirely" begins with a
        // keyword but is not one, so the result is null and the prompt goes on.
        std::unique_ptr<KoRbValue> none(
            KoCvViewCommonCmd::staticSelectMSModelsGetKwordCallback(L"Entirely"));
        EXPECT_EQ(none, nullptr);
        std::unique_ptr<KoRbValue> ends(
            KoCvViewCommonCmd::staticSelectMSModelsGetKwordCallback(L"layout"));
        // "layout" matches in any case. The short value -1 ends the prompt, and the keyword itself
        // is noted in the command, which then reports 2.
        ASSERT_NE(ends, nullptr);
        EXPECT_EQ(ends->type, kRbShort);
        EXPECT_EQ(ends->shortValue, -1);
        codes.push_back(base->msModelSelectionKeyword());
    });
    kotest::answer(L"");
    bool partial = false;
    KoDbObjectIdArray chosen;
    EXPECT_EQ(base->selectMSModels(false, partial, chosen), Vorn::eNormal);
    kotest::setPromptHook(nullptr);
    EXPECT_EQ(codes, std::vector<std::int32_t>{2});
}

// Takes the filter through its states by hand, without a prompt. It registers with the document
// when constructed and starts out disabled.
TEST_F(ModelSpaceBodies, TheFilterAdmitsBodiesOnlyAndNotesTheUsersChanges) {
    KoCvMSModelSelectionFilter filter(mDocument);
    EXPECT_EQ(kotest::ssgetFilterCount(mDocument), 1);
    KoDbObjectIdArray candidates = ids({a, other, KoDbObjectId::kNull});
    filter.ssgetAddFilter(KOED_SSGET_USER, KoDbObjectIdArray(), candidates);
    EXPECT_EQ(candidates.length(), 3) << "disabled: everything passes";
    filter.setDisabled(false);
    // Once enabled, the filter takes out the plain entity but leaves the null id in place. No
    // change by the user is noted: this addition is not flagged KOED_SSGET_USER, and the one above
    // came while the filter was disabled.
    filter.ssgetAddFilter(KOED_SSGET_PREVIOUS, KoDbObjectIdArray(), candidates);
    EXPECT_EQ(std::vector<KoDbObjectId>(candidates.begin(), candidates.end()),
              (std::vector<KoDbObjectId>{a, KoDbObjectId::kNull}));
    EXPECT_FALSE(filter.userChangedSelection()) << "the host's own addition";
    KoDbObjectIdArray ignored = ids({other});
    // Additions flagged KOED_SSGET_IGNORE pass unfiltered even when the filter is enabled, so the
    // plain entity stays.
    filter.ssgetAddFilter(KOED_SSGET_IGNORE, KoDbObjectIdArray(), ignored);
    EXPECT_EQ(ignored.length(), 1);
    filter.ssgetRemoveFilter(KOED_SSGET_USER, KoDbObjectIdArray(), ids({a}));
    EXPECT_FALSE(filter.userChangedSelection()) << "nothing was selected";
    // The same removal as before, but now a is in the current selection. Only a removal that takes
    // something away counts as a change by the user.
    filter.ssgetRemoveFilter(KOED_SSGET_USER, ids({a}), ids({a}));
    EXPECT_TRUE(filter.userChangedSelection());
}

// Adds a model-space view that shows only a, a counting jig and a host, which is the state in
// which SELECT can change the bodies.
class Reselection : public ModelSpaceBodies {
protected:
    void SetUp() override {
        ModelSpaceBodies::SetUp();
        info = base->makeViewRep();
        info->setSourceType(KoDbViewRep::kModelSpace);
        info->setPartialMSView(true, ids({a}));
        base->setActiveViewRepInfo(info);
        auto counting = std::make_unique<CountingJig>();
        // The pointer is taken before the jig is moved into the command. The command owns the jig
        // from then on, and the tests read the counts through this pointer.
        jig = counting.get();
        base->setPlaceJig(std::move(counting));
        KoCorvaneUtil::setKoVelmirHost(&host);
    }
    KoDbViewRepInfo* info = nullptr;
    CountingJig* jig = nullptr;
    RescanHost host;
};

// Adds b to the view's a while Layout1 is current. The command has to go to the Model layout to
// ask, and then bring back the layout, the transients and the ribbon state.
TEST_F(Reselection, SelectChangesTheBodiesInTheModelLayoutAndComesBack) {
    std::vector<std::wstring> layoutWhileAsked;
    std::vector<bool> selectingWhileAsked;
    // The Model layout and the selecting state last only as long as the prompt, so they are
    // sampled in the hook. Once the call has returned, both are expected to be undone.
    kotest::setPromptHook([&](const kotest::PromptRecord&) {
        layoutWhileAsked.push_back(activeLayout());
        selectingWhileAsked.push_back(base->isSelectingBodies());
    });
    // The counter runs on from the set-up, so the test compares against its value now and expects
    // two updates more.
    const int updates = kotest::dataItemUpdates();
    kotest::answer(picks({b}));
    kotest::answer(L"");
    EXPECT_EQ(base->onSelectionCmd(true), Vorn::eNormal);
    kotest::setPromptHook(nullptr);
    EXPECT_EQ(layoutWhileAsked, std::vector<std::wstring>{L"Model"});
    EXPECT_EQ(selectingWhileAsked, std::vector<bool>{true});
    EXPECT_FALSE(base->isSelectingBodies());
    EXPECT_EQ(activeLayout(), L"Layout1");
    bool partial = false;
    KoDbObjectIdArray chosen;
    info->getPartialMSView(partial, chosen);
    EXPECT_TRUE(partial);
    EXPECT_EQ(std::vector<KoDbObjectId>(chosen.begin(), chosen.end()),
              (std::vector<KoDbObjectId>{a, b}));
    EXPECT_TRUE(base->dirtyFlags() & KoCvViewEditorImpl::kDirtyModelSpaceSelection);
    EXPECT_TRUE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(host.rescans, 1);
    EXPECT_EQ(std::make_pair(jig->hidden, jig->shown), std::make_pair(1, 1));
    EXPECT_EQ(kotest::dataItemUpdates(), updates + 2);
    // The extents are those of the chosen bodies.
    EXPECT_EQ(base->solidExtents().maxPoint(), KoGePoint3d(30, 10, 10));
    // The view was zoomed to all bodies in the Model layout.
    ASSERT_EQ(kotest::setViews().size(), 1u);
    // All three bodies count here, not just the chosen a and b, so that the user can see what
    // there is to pick. The centre is (15, 15, 5), and the side of 30 with a margin of one tenth
    // gives 33.
    EXPECT_EQ(kotest::setViews()[0].centre, KoGePoint3d(15, 15, 5));
    EXPECT_DOUBLE_EQ(kotest::setViews()[0].width, 33.0);
    EXPECT_DOUBLE_EQ(kotest::setViews()[0].height, 33.0);
    expectSelectionCleanedUp();
}

TEST_F(Reselection, EveryWayOutPutsTheLayoutTheTransientsAndTheRibbonBack) {
    // Mended: a cancel, a refused lock or a failed switch left the Model
    // layout current, the transients hidden or the ribbon selecting bodies.
    struct Case {
        // The fault is a plain function pointer, so its lambdas capture nothing and act only
        // through the global switches of the test host.
        const char* name;
        void (*fault)();
        Vorn::PromptStatus status;
        const wchar_t* layout;
    };
    const Case cases[] = {
        {"cancelled", [] {}, Vorn::eCancel, L"Layout1"},
        {"document lock refused", [] { kotest::refuseDocumentLocks(KoApDocument::kWrite, true); },
         Vorn::eFailed, L"Layout1"},
        {"the Model layout refused", [] { kotest::setLayoutSwitchFails(true); }, Vorn::eFailed,
         L"Layout1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one jig, so its counts start again at zero. A pair of (1, 1) then means
        // that this case hid and showed the transients once.
        jig->hidden = jig->shown = 0;
        c.fault();
        kotest::answerCancel();
        EXPECT_EQ(base->onSelectionCmd(false), c.status);
        // Both faults are turned off whichever one was set, so the next case meets only its own.
        kotest::refuseDocumentLocks(KoApDocument::kWrite, false);
        kotest::setLayoutSwitchFails(false);
        EXPECT_EQ(activeLayout(), c.layout);
        EXPECT_EQ(std::make_pair(jig->hidden, jig->shown), std::make_pair(1, 1));
        EXPECT_FALSE(base->isSelectingBodies());
        bool partial = false;
        KoDbObjectIdArray chosen;
        info->getPartialMSView(partial, chosen);
        // The one id is the a given in SetUp. All cases share this view, so a change slipping
        // through in one would show in the later ones too.
        EXPECT_EQ(chosen.length(), 1) << "unchanged";
        expectSelectionCleanedUp();
    }
    // Checked once for all cases: a selection that did not go through asks for no rescan.
    EXPECT_EQ(host.rescans, 0);
}

// Two states are turned away with a message and a normal end: a view from a file prints 514, and a
// projected view of the model space prints 515. Without a view the call fails instead. No prompt
// appears, and the jig is left alone.
TEST_F(Reselection, SelectOutsideAModelSpaceViewOnlySaysSo) {
    info->setSourceType(KoDbViewRep::kFile);
    EXPECT_EQ(base->onSelectionCmd(true), Vorn::eNormal);
    info->setSourceType(KoDbViewRep::kModelSpace);
    info->setViewType(KoDbViewRep::kProjectedView);
    EXPECT_EQ(base->onSelectionCmd(false), Vorn::eNormal);
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{514, 515}));
    EXPECT_TRUE(kotest::prompts().empty());
    EXPECT_EQ(jig->hidden, 0);
    base->setViewRep(nullptr);
    EXPECT_EQ(base->onSelectionCmd(true), Vorn::eFailed);
}

TEST_F(ModelSpaceBodies, ZoomingShowsTheExtentsInTheModelLayoutOnly) {
    KoDbExtents extents;
    // Empties the box first, so the two points alone set its size of 10 by 20 by 4.
    extents.reset();
    extents.addPoint(KoGePoint3d(0, 0, 0));
    extents.addPoint(KoGePoint3d(10, 20, 4));
    base->zoomTo(extents, 1.0);
    EXPECT_TRUE(kotest::setViews().empty()) << "a layout is current";
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    base->zoomTo(extents, 2.0);
    ASSERT_EQ(kotest::setViews().size(), 1u);
    EXPECT_EQ(kotest::setViews()[0].centre, KoGePoint3d(5, 10, 2));
    // The second argument divides the size after the margin of one tenth is added: 10 * 1.1 / 2 =
    // 5.5 and 20 * 1.1 / 2 = 11.
    EXPECT_DOUBLE_EQ(kotest::setViews()[0].width, 5.5);
    EXPECT_DOUBLE_EQ(kotest::setViews()[0].height, 11.0);
    EXPECT_EQ(kotest::promptReposts(), 1);

    // A perspective view keeps its eye and target and takes the size.
    RescanHost host;
    // Set only now, so the zooms above are not in its count and a single zoom is expected below.
    KoCorvaneUtil::setKoVelmirHost(&host);
    setVariable(L"VIEWMODE", 1);
    base->zoomTo(extents, 1.0);
    // The count stays at one because a perspective view is not set as a new view. The size is
    // written to the graphics view itself, 11 by 22 at a factor of 1.
    EXPECT_EQ(kotest::setViews().size(), 1u);
    const KoEdGraphicsView* view = koedGraphicsView(2);
    EXPECT_DOUBLE_EQ(view->width, 11.0);
    EXPECT_DOUBLE_EQ(view->height, 22.0);
    EXPECT_EQ(host.zooms, 1);
    KoDbExtents empty;
    // A box without points has no centre or size to show. Two zooms took effect in this test, and
    // two reposts are counted.
    empty.reset();
    base->zoomTo(empty, 1.0);
    EXPECT_EQ(kotest::promptReposts(), 2);
}

} // namespace

namespace {

// Runs selectSource from paper space, the Model tab and a viewport of a layout, with each kind of
// source. Wherever it starts, a choice that succeeds has to end in the paper space of a layout.
TEST_F(ModelSpaceBodies, TheSourceChoiceOffersTheBodiesOfTheModelSpace) {
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the command looks for it.
    std::ofstream("part.kmodel") << "komodel 1\n";
    struct Case {
        const char* name;
        int version;
        // The two cases that name a file set this to 0, so the name is asked for at the command
        // line, where a queued answer can supply it.
        std::int16_t filedia;
        Space space;
        std::vector<std::wstring> typed;
        Vorn::PromptStatus status;
        std::vector<unsigned> prompts;
        KoDbViewRep::SourceType kind;
        bool partial;
        KoDbObjectIdArray ids;
        KoGePoint3d centre; // of the solids' extents
    };
    const KoDbObjectIdArray all;
    // On the Model tab "Model" answers 375, the pick of b and Enter both belong to 117, and
    // Layout1 answers 519: four answers, but three prompts. The target (25, 5, 5) is the centre of
    // b. Versions 1 and 2 ask nothing and take all the bodies.
    const std::vector<Case> cases = {
        {"paper space: Enter takes them all",
         0,
         1,
         Space::paper,
         {L""},
         Vorn::eNormal,
         {375},
         KoDbViewRep::kModelSpace,
         false,
         all,
         {15, 15, 5}},
        {"version 1: no prompt",
         1,
         1,
         Space::paper,
         {},
         Vorn::eNormal,
         {},
         KoDbViewRep::kModelSpace,
         false,
         all,
         {15, 15, 5}},
        {"version 2: no prompt",
         2,
         0,
         Space::paper,
         {},
         Vorn::eNormal,
         {},
         KoDbViewRep::kModelSpace,
         false,
         all,
         {15, 15, 5}},
        {"the Model tab: some bodies, then the layout",
         0,
         1,
         Space::modelTab,
         {L"Model", picks({b}), L"", L"Layout1"},
         Vorn::eNormal,
         {375, 117, 519},
         KoDbViewRep::kModelSpace,
         true,
         ids({b}),
         {25, 5, 5}},
        {"the Model tab: LAYout ends the choice",
         0,
         1,
         Space::modelTab,
         {L"", L"LAYout"},
         Vorn::eError,
         {375, 117},
         KoDbViewRep::kModelSpace,
         false,
         all,
         {}},
        {"a layout's model-space viewport: all of them",
         0,
         1,
         Space::layoutViewport,
         {L""},
         Vorn::eNormal,
         {375},
         KoDbViewRep::kModelSpace,
         false,
         all,
         {15, 15, 5}},
        {"a model file all the same",
         0,
         0,
         Space::paper,
         {L"File", L"part.kmodel"},
         Vorn::eNormal,
         {375, 311},
         KoDbViewRep::kFile,
         false,
         all,
         {}},
        {"a design whose extents cannot be read",
         0,
         0,
         Space::paper,
         {L"meRrow", L"part.kmodel", L""},
         Vorn::eCancel,
         {375, 800, 823},
         KoDbViewRep::kMerrow,
         false,
         all,
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        kotest::resetPrompts();
        kotest::setCommandVersion(test.version);
        setVariable(L"FILEDIA", test.filedia);
        // The space is entered anew for each case, because a choice that succeeded has left the
        // command in paper space.
        enterSpace(test.space);
        for (const std::wstring& text : test.typed)
            kotest::answer(text);
        KoCvViewSourceChoice chosen;
        chosen.database = mDocument->database();
        EXPECT_EQ(base->selectSource(chosen), test.status);
        EXPECT_EQ(promptIds(), test.prompts);
        EXPECT_TRUE(kotest::pendingAnswers().empty());
        // The kind is checked before failures are skipped, since it is expected even then: the
        // design that ends in a cancel still reports kMerrow.
        EXPECT_EQ(chosen.sourceKind, test.kind);
        if (test.status != Vorn::eNormal)
            continue;
        // Holds for file sources too, so it comes before the checks that concern only bodies.
        EXPECT_EQ(KoCv::readShortVariable(L"CVPORT"), 1) << "paper space of a layout";
        if (test.kind != KoDbViewRep::kModelSpace)
            continue;
        EXPECT_TRUE(chosen.fileName.isEmpty());
        EXPECT_EQ(chosen.partial, test.partial);
        EXPECT_EQ(std::vector<KoDbObjectId>(chosen.bodyIds.begin(), chosen.bodyIds.end()),
                  std::vector<KoDbObjectId>(test.ids.begin(), test.ids.end()));
        // The camera is aimed at the centre of the chosen bodies: (15, 15, 5) for all three.
        EXPECT_EQ(base->msCurrentCamera().target(), test.centre);
    }
    // The design became the document's active Merrow source all the same.
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(mDocument->database(), false);
    // This rests on the last case, which made the design active before its choice was cancelled.
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->activeMerrowSource(), nullptr);
    // The source's own path is only DesignInfo. The model file is found in directory(), which
    // holds the full path of the file although a relative name was typed.
    EXPECT_EQ(manager->activeMerrowSource()->path().str(), L"DesignInfo");
    EXPECT_EQ(manager->directory().str(),
              win::fromUtf8(std::filesystem::absolute("part.kmodel").string()));
}

} // namespace

// The options prompt and its sub-prompts answered from a script: the texts
// each situation shows, the case rules of the keywords, the ribbon ending a
// waiting prompt, typed scales and directions, and the lists.

#include "CommandFixture.h"
#include "editor/RecordingHosts.h"
#include "kocore/KoEdWinMsgFilter.h"
#include "shell/KoCvDocInfo.h"
#include "support/ViewRepFactory.h"

#include <functional>

namespace {

using Prop = KoDbViewProp;

// Each test starts on a base view rep that SetUp gives to the command. The tests then change that
// view in place through info before asking, so a type, source or parent set there decides which
// texts and keywords the next prompt offers.
class OptionPrompts : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        info = command->makeViewRep(KoCvViewRep::kBase);
    }
    // Runs the options prompt to its end on the answers queued beforehand and returns how it
    // ended. A new view is the default; passing false asks with the texts of an edited view.
    Vorn::PromptStatus options(bool creating = true) {
        return command->onViewOptionsCmd(creating, true);
    }
    // A view rep of the drawing of that type (a section view to stand under
    // other views, or one that can be hatched).
    KoDbObjectId viewRepOf(KoDbViewRep::ViewType type) {
        // The source is a file, and the type is set before the view is made, because the id
        // returned is all a test gets to hand on as a parent or as the view being edited.
        KoDbViewRepInfo made = testviews::info(mDocument->database(), KoDbViewRep::kFile);
        made.setViewType(type);
        return testviews::make(made, testviews::blockBytes(1, {{{0, 0, 0}, {1, 0, 0}}}));
    }

    // Points to the view that the command works on, set anew by SetUp for each test. The fixture
    // does not delete it.
    KoDbViewRepInfo* info = nullptr;
};

// One row of the table below. The first four settings after the name go straight to the command
// and its view. The two flags become object ids, and the two pairs are indexed by the source loop:
// 0 for model space, 1 for a file.
struct Situation {
    const char* name;
    bool creating;
    KoCvViewRep::CreateActionType action;
    KoDbViewRep::ViewType type;
    bool sectionParents;
    bool hatch;
    unsigned keywords[2]; // model space, other sources
    unsigned prompt[2];
};

// Runs 13 situations with two sources each, so 26 prompts. A new base view, for example, must ask
// with prompt 320 and keywords 319 from model space, but with 192 and 191 from a file.
TEST_F(OptionPrompts, EachSituationShowsItsOwnTexts) {
    // Made once and shared: each row with sectionParents names this same view as its parent.
    const KoDbObjectId section = viewRepOf(KoDbViewRep::kSectionView);
    const Situation situations[] = {
        {"a new base view",
         true,
         KoCvViewRep::kBase,
         KoDbViewRep::kBaseView,
         false,
         false,
         {319, 191},
         {320, 192}},
        {"a new projected view of a section",
         true,
         KoCvViewRep::kProjected,
         KoDbViewRep::kProjectedView,
         true,
         false,
         {754, 756},
         {755, 757}},
        {"a new section of a section",
         true,
         KoCvViewRep::kSection,
         KoDbViewRep::kSectionView,
         true,
         false,
         {750, 752},
         {751, 753}},
        {"a new section view",
         true,
         KoCvViewRep::kSection,
         KoDbViewRep::kSectionView,
         false,
         false,
         {377, 351},
         {378, 352}},
        {"a new detail view",
         true,
         KoCvViewRep::kDetail,
         KoDbViewRep::kDetailView,
         false,
         false,
         {381, 366},
         {382, 367}},
        {"an edited section of a section",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kSectionView,
         true,
         false,
         {758, 760},
         {759, 761}},
        {"an edited section view",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kSectionView,
         false,
         false,
         {379, 353},
         {380, 354}},
        {"an edited hatched detail view",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kDetailView,
         false,
         true,
         {384, 368},
         {385, 369}},
        {"an edited detail view",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kDetailView,
         false,
         false,
         {389, 391},
         {390, 392}},
        {"an edited hatched view",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kProjectedView,
         false,
         true,
         {323, 324},
         {325, 326}},
        {"an edited hatched view of a section",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kProjectedView,
         true,
         true,
         {762, 764},
         {763, 765}},
        {"an edited view of a section",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kProjectedView,
         true,
         false,
         {766, 768},
         {767, 769}},
        {"an edited base view",
         false,
         KoCvViewRep::kNoAction,
         KoDbViewRep::kBaseView,
         false,
         false,
         {321, 193},
         {322, 194}},
    };
    // The command and its view are reused for all the rounds, so each round must set every
    // property the texts depend on. One left out would carry over from the row before.
    for (const Situation& situation : situations) {
        for (int source = 0; source < 2; ++source) {
            SCOPED_TRACE(std::string(situation.name) + (source == 0 ? ", model space" : ""));
            command->action = situation.action;
            info->setViewType(situation.type);
            info->setSourceType(source == 0 ? KoDbViewRep::kModelSpace : KoDbViewRep::kFile);
            // The null id matters as much as the section: without it, a row with no section parent
            // would inherit the parent of an earlier row and show the texts for views of a
            // section.
            info->setParentViewRepId(situation.sectionParents ? section : KoDbObjectId::kNull);
            // What makes a row hatched is the kind of view its own id leads to. The hatched detail
            // row gets a detail view, and the projected rows get a section view. With a null id
            // the same detail view shows 390 instead of 385 for model space keywords 389 instead
            // of 384.
            info->setViewRepId(situation.hatch
                                   ? viewRepOf(situation.type == KoDbViewRep::kDetailView
                                                   ? KoDbViewRep::kDetailView
                                                   : KoDbViewRep::kSectionView)
                                   : KoDbObjectId::kNull);
            // Drops the record of the round before, so that the count of one and the index 0 below
            // speak of this round alone.
            kotest::resetPrompts();
            // One EXIT ends the options prompt at its first question, which is why exactly one
            // prompt is expected.
            kotest::answer(L"EXIT");
            EXPECT_EQ(options(situation.creating), Vorn::eNormal);
            // This must be an ASSERT: the next two lines index the first record, which would not
            // exist if nothing had been asked.
            ASSERT_EQ(kotest::prompts().size(), 1u);
            EXPECT_EQ(kotest::prompts()[0].resourceId, situation.prompt[source]);
            EXPECT_EQ(kotest::prompts()[0].keywords, text(situation.keywords[source]));
        }
    }
}

TEST_F(OptionPrompts, EnterAcceptsAndAnUnknownKeywordCancels) {
    kotest::answerEnter();
    EXPECT_EQ(options(), Vorn::eNormal);
    // Enter does more than end the prompt normally: it counts as one accept. EXIT, used elsewhere,
    // also ends with normal, so the status alone would not tell the two apart.
    EXPECT_EQ(command->accepts, 1);
    kotest::answer(L"NOTHING");
    EXPECT_EQ(options(), Vorn::eCancel);
    kotest::answerCancel();
    EXPECT_EQ(options(), Vorn::eCancel);
    // An answer of 256 characters or more is no keyword: it changes nothing.
    answers({L"HIDDEN", std::wstring(300, L'x').c_str()});
    // The long text is typed at the HIDDEN prompt, and the cancel it causes there is passed up
    // through the options prompt.
    EXPECT_EQ(options(), Vorn::eCancel);
    // Tests the limit itself, 256 characters, this time at the options prompt and not at a prompt
    // below it.
    kotest::answer(std::wstring(256, L'S').c_str());
    EXPECT_EQ(options(), Vorn::eCancel);
    // The checks cover all the runs above together. Besides leaving the view alone, the ways out
    // by cancel must also put the state flags and the ribbon mask back to zero, or a later ribbon
    // change would find a prompt that no longer waits.
    EXPECT_EQ(command->dirtyFlags(), 0u);
    EXPECT_TRUE(command->notified.empty());
    EXPECT_EQ(command->stateFlags(), 0u);
    EXPECT_EQ(command->ribbonAcceptMask(), 0u);
}

// The exact comparison is needed because two keywords differ by case alone: Visible gives style 1
// and vIsible gives style 2. VISIBLE and visible match neither, so the prompt asks again until
// vIsible comes. Ignoring case would make the two styles impossible to tell apart.
TEST_F(OptionPrompts, HiddenLineStylesAreComparedExactly) {
    answers({L"HIDDEN", L"VISIBLE", L"visible", L"vIsible", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->viewStyleType(false), Prop::ViewStyleType(2));
    // The HIDDEN prompt asked three times; then the options prompt again.
    EXPECT_EQ(promptIds(), (std::vector<unsigned>{192, 225, 225, 225, 192}));
    EXPECT_EQ(kotest::prompts()[1].keywords, text(226));
    answers({L"HIDDEN", L"Visible", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->viewStyleType(false), Prop::ViewStyleType(1));
    // Cancel at HIDDEN ends the options prompt.
    answers({L"HIDDEN"});
    // The queue is read in order, so the options prompt takes HIDDEN and the prompt below it gets
    // the cancel. Compare SCALE, where a cancel goes back to the options prompt instead.
    kotest::answerCancel();
    EXPECT_EQ(options(), Vorn::eCancel);
}

// At the cut, yes and YES are refused and the question comes again, which is why 747 appears three
// times before Yes sets the inheritance to 1. At the interference flag the same lower-case yes is
// taken at once and sets the bit.
TEST_F(OptionPrompts, YesAndNoAreExactAtTheCutButNotAtAVisibilityFlag) {
    info->setSourceType(KoDbViewRep::kModelSpace); // interference edges are allowed
    answers({L"CUT", L"yes", L"YES", L"Yes", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->cutInheritance(), 1u);
    EXPECT_EQ(promptIds(), (std::vector<unsigned>{320, 747, 747, 747, 320}));

    answers({L"VISIBILITY", L"Interference", L"yes", L"eXit", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_NE(command->visibility() & KoCvViewEditor::kInterferenceEdges, 0u);
}

TEST_F(OptionPrompts, TangentEdgesOnAskForForeshorteningAndOffClearIt) {
    answers({L"VISIBILITY", L"TAngent", L"Yes", L"Yes", L"eXit", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    // The mask 6 covers two bits, 2 and 4, one for each of the two questions answered with Yes.
    // Comparing with 6, and not just with nonzero, makes sure that both were set.
    EXPECT_EQ(command->visibility() & 6u, 6u);
    // The tangent prompt, then the foreshortening prompt at once.
    EXPECT_EQ(promptIds(), (std::vector<unsigned>{192, 233, 237, 238, 233, 192}));
    // Empties the prompt record before the second half. The first half has already compared the
    // whole list of ids.
    kotest::resetPrompts();
    // After No the next answer is eXit, meant for the visibility prompt, so no foreshortening
    // question may come between them. Both bits must be gone all the same, though only the tangent
    // edges were switched off.
    answers({L"VISIBILITY", L"TAngent", L"No", L"eXit", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->visibility() & 6u, 0u);
    // A flag the view does not allow says so and changes nothing.
    answers({L"VISIBILITY", L"Bend", L"eXit", L"EXIT"});
    // Clearing here, just before the run, leaves message 315 as the only one the check can find.
    // The refused flag is not followed by a Yes or No: the next answer, eXit, goes to the
    // visibility prompt.
    kotest::clearPrintedMessages();
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(messageIds(), std::vector<unsigned>{315});
}

TEST_F(OptionPrompts, ARibbonChangeEndsTheOrientationPromptThenTheOptionsAccept) {
    // The hook runs while a prompt waits, so the calls it makes on the command act like clicks in
    // the ribbon during that wait. Prompt 227 is ORIENTATION; the options prompt before it passes
    // through the hook untouched.
    kotest::setPromptHook([&](const kotest::PromptRecord& prompt) {
        if (prompt.resourceId == 227) {
            // A scale from the ribbon does not concern this prompt.
            command->setScale(0.25);
            command->setOrientation(KoDbViewRep::ViewOrientType(1));
        }
    });
    answers({L"ORIENTATION", L"NE"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->orientation(), KoDbViewRep::ViewOrientType(1));
    // Two prompts in all: the options prompt that took ORIENTATION, and the ORIENTATION prompt
    // that the ribbon ended. The acceptance then carries through to the options prompt, which
    // finishes without asking a second time.
    ASSERT_EQ(kotest::prompts().size(), 2u);
    EXPECT_EQ(kotest::prompts()[1].answer, L"ACCEPT");
    // The mark tells that the ACCEPT was sent by the command itself and was not taken from the
    // queue of typed answers.
    EXPECT_TRUE(kotest::prompts()[1].fromCommandLine);
    EXPECT_EQ(command->accepts, 1);
    // The flags that carried the acceptance from the inner prompt to the outer one must be used up
    // by now, or the next prompt would end before anybody answered it.
    EXPECT_EQ(command->stateFlags(), 0u);
    EXPECT_EQ(kotest::pendingAnswers().size(), 1u) << "NE was never asked for";
}

// Orientation keywords ignore case, unlike those of HIDDEN and the cut: nw gives type 7. The
// number in the inner brackets of the prompt names the orientation held before the question, so it
// changes from 275 to 280 after the first run.
TEST_F(OptionPrompts, OrientationKeywords) {
    answers({L"ORIENTATION", L"nw", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->orientation(), KoDbViewRep::ViewOrientType(7));
    EXPECT_EQ(kotest::prompts()[1].prompt, L"[227:[275]]"); // what it was: front
    // An unknown keyword ends ORIENTATION with normal; the options prompt goes on.
    answers({L"ORIENTATION", L"Sideways", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->orientation(), KoDbViewRep::ViewOrientType(7));
    // The record is not reset between the runs, so the indexes go on counting. The first run fills
    // 0 to 2 with options, orientation and options again; the second starts at 3, and its
    // orientation prompt is number 4.
    EXPECT_EQ(kotest::prompts()[4].prompt, L"[227:[280]]");
    // A model file takes no custom or current orientation here.
    kotest::clearPrintedMessages();
    answers({L"ORIENTATION", L"Custom", L"Current", L"Top", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    // Custom is answered with 802 and Current with 516, and after each the prompt asks again until
    // Top is taken. A known keyword that is refused is thus treated differently from an unknown
    // one, which ends the prompt.
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{802, 516}));
    EXPECT_EQ(command->orientation(), KoDbViewRep::ViewOrientType(1));
    // With model space as the source, the same Current that was refused for the file is accepted.
    info->setSourceType(KoDbViewRep::kModelSpace);
    answers({L"ORIENTATION", L"Current", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->orientation(), KoDbViewRep::kLastOrient);
}

TEST_F(OptionPrompts, CustomDirectionAndUpVector) {
    // Custom has to be allowed for this test, and a model file would refuse it with 802.
    info->setSourceType(KoDbViewRep::kModelSpace);
    kotest::clearPrintedMessages();
    // Seven answers follow Custom, and they explain the order of prompts 795 and 796 below. The
    // zero vector repeats 795, and 1,0,0 moves on to 796. The parallel 2,0,0 repeats 796, and
    // Direction goes back to 795. The empty answer repeats 795, 0,1,0 moves on, and 0,0,5
    // completes the pair.
    answers({L"ORIENTATION", L"Custom",
             L"0,0,0",     // no direction
             L"1,0,0",     // the direction
             L"2,0,0",     // an up vector along it
             L"Direction", // back to the direction
             L"",          // the current camera's, which has none yet
             L"0,1,0", L"0,0,5", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    // Message 798 stands for a missing direction, whether typed as zero or taken from a camera
    // without one, and 799 for an up vector parallel to the direction.
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{798, 799, 798}));
    KoGeVector3d direction;
    KoGeVector3d up;
    EXPECT_EQ(command->customOrientation(direction, up), KoDbViewRep::kCustomOrient);
    // The direction is compared at unit length, so its stored length is left open. The up vector
    // is compared as it is and must still have the typed length 5.
    EXPECT_EQ(direction.normal(), KoGeVector3d(0, 1, 0));
    EXPECT_EQ(up, KoGeVector3d(0, 0, 5));
    EXPECT_EQ(promptIds(),
              (std::vector<unsigned>{320, 227, 795, 795, 796, 796, 795, 795, 796, 320}));
}

TEST_F(OptionPrompts, TypedScalesThatAreNoScaleChangeNothing) {
    // Kept so that the check afterwards can ask for the very same number; an exact comparison of
    // doubles is right here because the value must not have been written at all.
    const double before = command->scale();
    kotest::clearPrintedMessages();
    answers({L"SCALE", L"1:x", L"1/0", L"-2", L"1:2:3"});
    kotest::answerCancel(); // cancel at SCALE answers none
    // This answer belongs to the options prompt: the cancel above ends SCALE alone, and the
    // options prompt then asks again. The run therefore ends with normal, where a cancel at HIDDEN
    // would have ended it with cancel.
    kotest::answer(L"EXIT");
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->scale(), before);
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{501, 501, 501}));
    // The dirty bit is checked as well as the value, because writing the old scale again would
    // leave the number equal and still mark the view as changed.
    EXPECT_EQ(command->dirtyFlags() & KoCvViewEditorImpl::kDirtyScale, 0u);
    // The typed text reached the scale only as data, never as a format.
    answers({L"SCALE", L"%s%n%s", L"1:2", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    // The ratio is divided out, 1:2 to 0.5. The refused text before it made SCALE ask again, and
    // this answer was taken by that second question. Both 0.5 and 0.25 are exact in binary, so
    // equality is a fair test.
    EXPECT_EQ(command->scale(), 0.5);
    answers({L"SCALE", L"0.25", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    EXPECT_EQ(command->scale(), 0.25);
}

TEST_F(OptionPrompts, TheListPromptListsFindsAndAccepts) {
    const KoArray<KoString> names = [] {
        KoArray<KoString> list;
        list.append(KoString(L"Default"));
        list.append(KoString(L"Exploded"));
        return list;
    }();
    // Starts outside the list of two names, so that the 1 found and the later -1 must both have
    // been written by the prompt.
    int index = 7;
    kotest::clearPrintedMessages();
    // Three answers for one call: Nope is not in the list and the prompt asks again, LIST prints
    // the names and asks again, and exploded finds Exploded at index 1 whatever its case.
    answers({L"Nope", L"LIST", L"exploded"});
    EXPECT_EQ(command->onStringOption(KoString(L"Choose"), names, index, 0, nullptr),
              Vorn::eNormal);
    EXPECT_EQ(index, 1);
    // Without a not-found format nothing is printed for "Nope"; the list is.
    ASSERT_EQ(kotest::printedMessages().size(), 2u);
    EXPECT_EQ(kotest::printedMessages()[0].text, L"\nDefault");
    answers({L"Accept"});
    EXPECT_EQ(command->onStringOption(KoString(L"Choose"), names, index, 0, nullptr), Vorn::eNone);
    // Accepting without a choice is told in two ways, by the status eNone and by the index -1. A
    // caller must look at one of them before using the index on the list.
    EXPECT_EQ(index, -1);
    kotest::answerEnter();
    EXPECT_EQ(command->onStringOption(KoString(L"Choose"), names, index, 0, nullptr), Vorn::eNone);

    // The template prompt names what it does not know.
    info->setViewType(KoDbViewRep::kSectionView);
    kotest::clearPrintedMessages();
    answers({L"Nope", L"template2"});
    EXPECT_EQ(command->onTemplateOption(), Vorn::eNormal);
    // The text typed was template2; what is stored is the name in its own spelling and not as
    // typed.
    EXPECT_EQ(command->currentTemplate(), KoString(L"Template2"));
    ASSERT_EQ(messageIds(), std::vector<unsigned>{346});
    EXPECT_EQ(kotest::printedMessages()[0].arguments, std::vector<std::wstring>{L"Nope"});
}

// Eleven prompts are called without a view. Each must return eFailed before it asks anything, so
// no answers are queued, and the empty record at the end proves that none was shown.
TEST_F(OptionPrompts, PromptsThatNeedTheViewFailWithoutIt) {
    command->setViewRep(nullptr);
    for (auto prompt : {&KoCvViewCommonCmd::onRepresentationCmd,
                        &KoCvViewCommonCmd::onVisibilityCmd, &KoCvViewCommonCmd::onCutOption,
                        &KoCvViewCommonCmd::onShowLabelOption, &KoCvViewCommonCmd::onHatchingOption,
                        &KoCvViewCommonCmd::onProjectionCmd, &KoCvViewCommonCmd::onBoundaryCmd,
                        &KoCvViewCommonCmd::onModelEdgeCmd, &KoCvViewCommonCmd::onAnnotationCmd,
                        &KoCvViewCommonCmd::onLabelOption, &KoCvViewCommonCmd::onDepthCmd})
        EXPECT_EQ(((*command).*prompt)(), Vorn::eFailed);
    EXPECT_TRUE(kotest::prompts().empty());
}

TEST_F(OptionPrompts, ModelSpaceViewsHaveNoRepresentations) {
    info->setSourceType(KoDbViewRep::kModelSpace);
    kotest::clearPrintedMessages();
    // No answer is queued: for model space the command prints 310 and returns eNone without going
    // on to a choice.
    EXPECT_EQ(command->onRepresentationCmd(), Vorn::eNone);
    EXPECT_EQ(messageIds(), std::vector<unsigned>{310});
    // A model file without a query offers none of its choices.
    info->setSourceType(KoDbViewRep::kFile);
    kotest::clearPrintedMessages();
    // Design and Weldment are each refused with 314 and the prompt goes on, so eXit is needed to
    // leave it. Leaving that way gives eNormal here, while eXit at the model edge prompt gives
    // eNone.
    answers({L"Design", L"Weldment", L"eXit"});
    EXPECT_EQ(command->onRepresentationCmd(), Vorn::eNormal);
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{314, 314}));
}

TEST_F(OptionPrompts, ProjectionBoundaryEdgeAndIdentifier) {
    info->setViewType(KoDbViewRep::kSectionView);
    kotest::clearPrintedMessages();
    // No section line of three points, and no section symbol, yet.
    answers({L"Normal"});
    // A refused projection still ends with eNormal, so the status does not show that nothing was
    // set; the messages do, 633 for Normal and 782 for Orthogonal.
    EXPECT_EQ(command->onProjectionCmd(), Vorn::eNormal);
    answers({L"Orthogonal"});
    EXPECT_EQ(command->onProjectionCmd(), Vorn::eNormal);
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{633, 782}));
    auto jig = std::make_unique<TestPlaceJig>();
    // The jig must be given its three points before the move below, since the local pointer is
    // empty afterwards and the command owns the jig.
    jig->sectionPoints = 3;
    command->setPlaceJig(std::move(jig));
    answers({L"normal", L"Normal"}); // exact
    EXPECT_EQ(command->onProjectionCmd(), Vorn::eNormal);
    // With three points the keyword Normal goes through and is stored as the aligned projection.
    // The lower-case normal before it was refused, and the prompt asked again.
    EXPECT_EQ(command->projectionType(), Prop::kProjectionAligned);

    // The boundary and model edge prompts below are asked for a detail view.
    info->setViewType(KoDbViewRep::kDetailView);
    answers({L"rectangular", L"Rectangular"});
    EXPECT_EQ(command->onBoundaryCmd(), Vorn::eNormal);
    EXPECT_EQ(command->boundaryType(), Prop::kBoundaryRectangular);
    answers({L"eXit"});
    EXPECT_EQ(command->onModelEdgeCmd(), Vorn::eNone);
    answers({L"Jagged"});
    EXPECT_EQ(command->onModelEdgeCmd(), Vorn::eNormal);
    EXPECT_EQ(command->modelEdgeType(), KoDbDetailViewStyle::ModelEdge(3));

    kotest::clearPrintedMessages();
    // The hyphen makes the first identifier invalid, and message 350 repeats it as typed. The
    // second is accepted and stored in upper case, b2 as B2.
    answers({L"b-2", L"b2"});
    EXPECT_EQ(command->onIdentifierOption(), Vorn::eNormal);
    EXPECT_EQ(command->labelName(), KoString(L"B2"));
    ASSERT_EQ(messageIds(), std::vector<unsigned>{350});
    EXPECT_EQ(kotest::printedMessages()[0].arguments, std::vector<std::wstring>{L"b-2"});

    // The two prompts below report their choice through this argument. It starts at 9, which
    // neither of them returns here, so 3 for offset and 1 for Rectangular must come from the
    // answers.
    std::uint32_t type = 9;
    answers({L"offset"});
    EXPECT_EQ(command->onSectionTypeOption(type), Vorn::eNormal);
    EXPECT_EQ(type, 3u);
    answers({L"Rectangular"});
    EXPECT_EQ(command->onBoundary4RCmd(type), Vorn::eNormal);
    EXPECT_EQ(type, 1u);
}

// Records the command's state as each prompt starts to wait and presses Move at two of them, to
// show that a ribbon button acts only when the waiting prompt's state lets it.
TEST_F(OptionPrompts, WaitingPromptsHoldTheirBitsMaskAndFilters) {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> seen;
    std::vector<int> filters;
    kotest::setPromptHook([&](const kotest::PromptRecord& prompt) {
        seen.emplace_back(command->stateFlags(), command->ribbonAcceptMask());
        filters.push_back(kotest::winMsgFilterCount());
        // The ribbon's Move button, while SCALE waits and while the options prompt does.
        if (prompt.number == 2 || prompt.number == 3)
            command->move();
    });
    // Pressed before any prompt waits: the button must leave nothing in the document's command
    // queue, where a later prompt could pick it up.
    command->move();
    EXPECT_TRUE(mDocument->commandQueue().empty());
    // SCALE takes the empty answer. EXIT is then left for the fourth prompt, because the third is
    // ended by the MOVE from the hook.
    answers({L"SCALE", L"", L"EXIT"});
    EXPECT_EQ(options(), Vorn::eNormal);
    // The options prompt waits with 8 and 32 and both filters; SCALE waits
    // with 32 and its mask only, so the Move button does nothing there; the
    // options prompt asked again takes the button's MOVE.
    EXPECT_EQ(promptIds(), (std::vector<unsigned>{192, 224, 192, 192}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(std::uint32_t(40), std::uint64_t(0)));
    // The mask 0x4 names what the ribbon may change while SCALE waits. Flag 8, set at the options
    // prompt, is missing here: 40 is 8 plus 32, and 32 alone remains.
    EXPECT_EQ(seen[1], std::make_pair(std::uint32_t(32), std::uint64_t(0x4)));
    EXPECT_EQ(filters[0], 2);
    EXPECT_EQ(filters[1], 0);
    EXPECT_EQ(kotest::prompts()[2].answer, L"MOVE");
    EXPECT_TRUE(kotest::prompts()[2].fromCommandLine);
    // The filters are a global matter, not one of the command, so the count must return to zero or
    // they would go on seeing messages after the prompt is gone.
    EXPECT_EQ(kotest::winMsgFilterCount(), 0);
    EXPECT_EQ(command->stateFlags(), 0u);
    EXPECT_EQ(command->ribbonAcceptMask(), 0u);
}

TEST_F(OptionPrompts, RibbonFocusAndMouseFilters) {
    CallLog log;
    RecordingVelmirHost host(log);
    // Its address alone serves as the window handle, in the host and in the message; the number
    // itself plays no part.
    int ribbon = 0;
    host.ribbonWindow = &ribbon;
    KoCorvaneUtil::setKoVelmirHost(&host);
    MSG move;
    move.message = WM_MOUSEMOVE;
    move.hwnd = &ribbon;
    EXPECT_FALSE(KoCvViewCommonCmd::ribbonFocusHandler(&move));
    EXPECT_EQ(GetFocus(), nullptr) << "the keyword menu has no focus";
    kotest::setKeywordMenuFocus(true);
    // The handler returns false again although the focus has now moved. Its result therefore does
    // not tell whether it acted, and the mouse message is left for others to handle.
    EXPECT_FALSE(KoCvViewCommonCmd::ribbonFocusHandler(&move));
    EXPECT_EQ(GetFocus(), &ribbon);
    // The host is a local of this test, so the global pointer to it must go before the test ends.
    KoCorvaneUtil::setKoVelmirHost(nullptr);

    // The mouse goes to the document's current view editor.
    KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(mDocument);
    EXPECT_FALSE(KoCvViewCommonCmd::staticMouseHandler(&move));
    docInfo->setViewEditor(command.get());
    EXPECT_FALSE(KoCvViewCommonCmd::staticMouseHandler(&move)); // handled by none yet
    // Destroying the command while it is still registered shows that it clears the document's slot
    // itself. Otherwise the mouse handler would reach a deleted editor with the next message.
    command.reset();
    EXPECT_EQ(docInfo->viewEditor(), nullptr) << "the command left its slot";
}

} // namespace

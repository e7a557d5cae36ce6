// The layout a new view is placed on: existing layouts in any case, the
// default, the listing, names refused and asked again, new layouts made
// current without a viewport of their own, and failures of the host.

#include "CommandFixture.h"
#include "commands/KoCvLayoutHelper.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/testing.h"
#include "shell/KoCvSystemVariable.h"

#include <optional>

namespace {

// What "LAYOUTCREATEVIEWPORT" read when a layout became current.
class SwitchWatch : public KoDbLayoutManagerReactor {
public:
    // The variable is read inside the notification because selectLayout puts it back before it
    // returns. A read after the call would find only the restored value.
    void layoutSwitched(const wchar_t* name, const KoDbObjectId&) override {
        switchedTo.push_back(name);
        createViewport.push_back(KoCv::readShortVariable(L"LAYOUTCREATEVIEWPORT"));
    }
    std::vector<std::wstring> switchedTo;
    std::vector<std::optional<std::int16_t>> createViewport;
};

class LayoutSelection : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // Added after the base set-up, so the watch holds only switches made from here on. That
        // includes those a test makes itself with setCurrentLayout.
        kodbLayoutManager()->addReactor(&watch);
    }
    void TearDown() override {
        // The manager was given the address of a member of this fixture, so the reactor has to be
        // taken out before the fixture is destroyed. A later switch would otherwise call into a
        // dead object.
        kodbLayoutManager()->removeReactor(&watch);
        CommandTest::TearDown();
    }
    KoDbObjectId layoutNamed(const wchar_t* name) {
        return kodbLayoutManager()->findLayoutNamed(name, mDocument->database());
    }
    // Asks the manager rather than the command, so a test can tell the layout returned in chosen
    // from the one really made current.
    std::wstring activeLayout() {
        KoString name;
        kodbLayoutManager()->getActiveLayoutName(name, true, mDocument->database());
        return name.str();
    }

    SwitchWatch watch;
    KoString chosen;
    KoDbObjectId chosenId;
};

// Each case queues its answers and runs selectLayout with activation off. For "a<b", "x|y",
// "Layout1" the first two names each print message 118 and the prompt returns, so three answers
// give three prompts and the third name is the result.
TEST_F(LayoutSelection, AnswersChooseLayoutsAndRefuseNamesUntilOneFits) {
    struct Case {
        const char* name;
        std::vector<const wchar_t*> typed;
        Vorn::PromptStatus status;
        std::wstring layout; // as returned
        const wchar_t* id;   // the layout whose id comes back; null: none
        std::vector<unsigned> messages;
    };
    const std::vector<Case> cases = {
        {"another case, returned as typed",
         {L"LAYOUT1"},
         Vorn::eNormal,
         L"LAYOUT1",
         L"Layout1",
         {}},
        {"Enter takes the default", {L""}, Vorn::eNormal, L"Layout1", L"Layout1", {}},
        {"the Model layout in any case",
         {L"mODEL", L"Layout1"},
         Vorn::eNormal,
         L"Layout1",
         L"Layout1",
         {123}},
        {"invalid names",
         {L"a<b", L"x|y", L"Layout1"},
         Vorn::eNormal,
         L"Layout1",
         L"Layout1",
         {118, 118}},
        {"cancel", {}, Vorn::eCancel, L"", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts and printed messages are kept by the test host across calls. Without the two
        // resets prompts()[0] and the message list would still hold those of the case before.
        kotest::resetPrompts();
        kotest::clearPrintedMessages();
        // The cancel case queues nothing: a prompt that finds no answer waiting ends as a cancel.
        for (const wchar_t* text : c.typed)
            kotest::answer(text);
        chosen = KoString(L"unchanged");
        EXPECT_EQ(command->selectLayout(chosen, chosenId, false, nullptr), c.status);
        // The name and id are compared only for a normal end. The cancel case has a null id, which
        // must not reach layoutNamed.
        if (c.status == Vorn::eNormal) {
            EXPECT_EQ(chosen.str(), c.layout);
            EXPECT_EQ(chosenId, layoutNamed(c.id));
        }
        EXPECT_EQ(messageIds(), c.messages);
        // One prompt is expected for each answer, except that the cancel case has no answer and
        // still prompts once.
        EXPECT_EQ(kotest::prompts().size(), c.typed.empty() ? 1u : c.typed.size());
        EXPECT_EQ(kotest::prompts()[0].prompt, L"[519: <Layout1>]") << "the default shown";
        EXPECT_TRUE(kotest::pendingAnswers().empty());
    }
    // The watch is not cleared between cases, so this one check covers all the calls above.
    EXPECT_TRUE(watch.switchedTo.empty()) << "nothing activated";
}

TEST_F(LayoutSelection, TheListingNamesThePaperLayoutsOnly) {
    // List is no choice of a layout: it prints the names and the prompt comes again, so a second
    // answer is needed to end the call.
    answers({L"List", L"Layout1"});
    EXPECT_EQ(command->selectLayout(chosen, chosenId, false, nullptr), Vorn::eNormal);
    std::vector<std::wstring> printed;
    for (const kotest::PrintedMessage& message : kotest::printedMessages())
        printed.push_back(message.text);
    // The whole list is compared, so a line for the Model layout would fail here as well as a lost
    // Layout1.
    EXPECT_EQ(printed, (std::vector<std::wstring>{L"Layout1\n"}));
}

TEST_F(LayoutSelection, WithoutADefaultEnterAsksAgain) {
    // On the Model tab with no layout of the paper-space block the prompt has
    // no default: Enter only asks again.
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    KoDbObjectId second;
    KoDbObjectId block;
    // Other is made before Layout1 is deleted, so a paper layout is left to answer with while the
    // one that served as the default is gone.
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Other", second, block), Vorn::eOk);
    ASSERT_EQ(kodbLayoutManager()->deleteLayout(L"Layout1"), Vorn::eOk);
    // The two empty answers are each asked again, and only the third ends the prompt.
    answers({L"", L"", L"Other"});
    EXPECT_EQ(command->selectLayout(chosen, chosenId, false, nullptr), Vorn::eNormal);
    EXPECT_EQ(chosen.str(), L"Other");
    EXPECT_EQ(kotest::prompts()[0].prompt, L"[519:]");
}

TEST_F(LayoutSelection, ANewLayoutIsMadeCurrentInPaperSpaceWithoutAViewportOfItsOwn) {
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    // The starting value matters: the later check for 1 proves a move to paper space only because
    // the Model tab reads 2 here.
    ASSERT_EQ(KoCv::readShortVariable(L"CVPORT"), 2);
    // Both starting values are needed. Starting at 1 shows that the variable is set to 0 for the
    // switch, and starting at 0 shows that the old value is put back rather than a fixed 1.
    for (const std::int16_t before : {1, 0}) {
        SCOPED_TRACE(before);
        const KoRbValue value = KoRbValue::ofShort(before);
        ASSERT_EQ(koedSetVar(L"LAYOUTCREATEVIEWPORT", &value), 5100);
        // Going to the Model layout, before the loop and at the end of each pass, is a switch the
        // watch records too, so both lists are emptied before the command runs.
        watch.switchedTo.clear();
        watch.createViewport.clear();
        const std::wstring name = L"Sheet " + std::to_wstring(before);
        answers({name.c_str()});
        EXPECT_EQ(command->selectLayout(chosen, chosenId, true, nullptr), Vorn::eNormal);
        EXPECT_EQ(chosen.str(), name);
        EXPECT_FALSE(chosenId.isNull());
        EXPECT_EQ(chosenId, layoutNamed(name.c_str()));
        EXPECT_EQ(activeLayout(), name);
        EXPECT_EQ(KoCv::readShortVariable(L"CVPORT"), 1);
        EXPECT_EQ(watch.switchedTo, std::vector<std::wstring>{name});
        EXPECT_EQ(watch.createViewport, std::vector<std::optional<std::int16_t>>{0});
        EXPECT_EQ(KoCv::readShortVariable(L"LAYOUTCREATEVIEWPORT"), before) << "put back";
        // Back to the Model layout, so the next pass again starts outside paper space and has a
        // real switch to make.
        ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    }
}

TEST_F(LayoutSelection, TheCurrentLayoutOnlyGetsPaperSpace) {
    // A model-space viewport of the current layout is left for its paper space.
    const KoRbValue viewport = KoRbValue::ofShort(3);
    ASSERT_EQ(koedSetVar(L"CVPORT", &viewport), 5100);
    // The name differs from Layout1 in case only and still counts as the current layout. No switch
    // is recorded, and CVPORT alone goes from 3 to 1.
    answers({L"layout1"});
    EXPECT_EQ(command->selectLayout(chosen, chosenId, true, nullptr), Vorn::eNormal);
    EXPECT_TRUE(watch.switchedTo.empty());
    EXPECT_EQ(KoCv::readShortVariable(L"CVPORT"), 1);
}

TEST_F(LayoutSelection, ALayoutThatCannotBeMadeOrMadeCurrentFails) {
    // Mended: a failed creation or switch is no layout chosen.
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    kotest::setLayoutCreationFails(true);
    answers({L"New sheet"});
    chosen = KoString(L"unchanged");
    EXPECT_EQ(command->selectLayout(chosen, chosenId, true, nullptr), Vorn::eFailed);
    // The caller's string keeps its old value when the creation fails, so a name comes back only
    // with a layout behind it.
    EXPECT_EQ(chosen.str(), L"unchanged");
    EXPECT_TRUE(layoutNamed(L"New sheet").isNull());
    // The faults are states of the test host, so each is turned off before the next is set. The
    // checks in between are EXPECTs, which let the test run on to this reset even when they fail.
    kotest::setLayoutCreationFails(false);

    kotest::setLayoutSwitchFails(true);
    // Layout1 exists already, so nothing has to be created and the switch alone can fail.
    answers({L"Layout1"});
    EXPECT_EQ(command->selectLayout(chosen, chosenId, true, nullptr), Vorn::eFailed);
    EXPECT_EQ(activeLayout(), L"Model");
    EXPECT_EQ(KoCv::readShortVariable(L"LAYOUTCREATEVIEWPORT"), 1) << "put back after a failure";
    kotest::setLayoutSwitchFails(false);

    kotest::setLayoutManagerMissing(true);
    answers({L"Layout1"});
    EXPECT_EQ(command->selectLayout(chosen, chosenId, true, nullptr), Vorn::eFailed);
    // TearDown calls the manager to remove the watch, so it has to be available again before the
    // test ends.
    kotest::setLayoutManagerMissing(false);
}

TEST_F(LayoutSelection, BodiesGivenAreHighlightedWhileItAsks) {
    // Any entity of the model space stands for a body here.
    KoDbObjectIdArray bodies;
    {
        // The inner scope destroys this write-open pointer to the model space before the command
        // is run.
        KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(mDocument->database()->modelSpaceId(),
                                                           KoDbOpenMode::kForWrite);
        ASSERT_EQ(modelSpace.openStatus(), Vorn::eOk);
        KoDbObjectId id;
        auto* entity = new KoDbEntity;
        ASSERT_EQ(modelSpace->appendKoDbEntity(id, entity), Vorn::eOk);
        // A plain pointer closes nothing by itself, so the entity is closed by hand before the
        // hook opens it for read.
        entity->close();
        bodies.append(id);
    }
    std::vector<bool> whileAsking;
    // The highlight lasts only while the prompt is up, so it is sampled from the hook. If the
    // entity cannot be opened, the status test comes first and false is recorded without touching
    // it.
    kotest::setPromptHook([&](const kotest::PromptRecord&) {
        KoDbObjectPointer<KoDbEntity> entity(bodies[0], KoDbOpenMode::kForRead);
        whileAsking.push_back(entity.openStatus() == Vorn::eOk && entity->isHighlighted());
    });
    answers({L"Layout1"});
    EXPECT_EQ(command->selectLayout(chosen, chosenId, false, &bodies), Vorn::eNormal);
    // The hook holds references to locals of this test and must be taken out before they go.
    kotest::setPromptHook(nullptr);
    EXPECT_EQ(whileAsking, std::vector<bool>{true});
    KoDbObjectPointer<KoDbEntity> entity(bodies[0], KoDbOpenMode::kForRead);
    EXPECT_FALSE(entity->isHighlighted());
}

TEST_F(LayoutSelection, ANewLayoutOnlyTakesAFreeValidName) {
    KoCvLayoutHelper helper(mDocument->database());
    EXPECT_EQ(helper.proposedLayoutName().str(), L"Layout2");
    // Here a layout that exists is refused, unlike in selectLayout. Model and Layout1 are taken
    // and give 123, x:y is invalid and gives 118, and Plan is free, so it is made and becomes
    // current.
    answers({L"Model", L"x:y", L"Layout1", L"Plan"});
    EXPECT_EQ(command->selectNewLayout(helper, true), Vorn::eNormal);
    EXPECT_EQ(messageIds(), (std::vector<unsigned>{123, 118, 123}));
    EXPECT_EQ(kotest::prompts()[0].prompt, L"[521:Layout2]");
    EXPECT_EQ(activeLayout(), L"Plan");

    // Enter takes the proposed name.
    KoCvLayoutHelper again(mDocument->database());
    // The second helper still proposes Layout2, because the first call made Plan and left that
    // name free.
    answers({L""});
    EXPECT_EQ(command->selectNewLayout(again, true), Vorn::eNormal);
    EXPECT_EQ(activeLayout(), L"Layout2");
    kotest::answerCancel();
    EXPECT_EQ(command->selectNewLayout(again, true), Vorn::eCancel);
}

} // namespace

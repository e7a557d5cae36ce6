// The seven per-document session variables: kept per document, written to the
// host only for the current document, and restored by a command's restorer.

#include "DocStateFixture.h"

#include "kodb/testing.h"
#include "platform/kocore/RecordingReactors.h"
#include "shell/KoCvSessionDocIntVarRestorer.h"

namespace {

class SessionDocIntVarTest : public DocStateTest {};

TEST_F(SessionDocIntVarTest, ANonCurrentDocumentKeepsItsValueUntilActivated) {
    KoApDocument* first = open(L"first.dwg");
    KoApDocument* second = open(L"second.dwg");
    ASSERT_EQ(current(), second);

    // The second document is current, so the 4 is stored with the first one and the host keeps its
    // 0; the next write goes to the current document and reaches the host at once.
    KoCvDocInfo::getDocInfo(first)->viewSectionEditorVar()->setValue(4, first);
    EXPECT_EQ(hostValue(L"VIEWSECTIONEDITOR"), 0);
    KoCvDocInfo::getDocInfo(second)->viewSketchVar()->setValue(1, second);
    EXPECT_EQ(hostValue(L"VIEWSKETCHMODE"), 1);

    // Activation replaces the host's values by those of the document: the 4 stored earlier now
    // appears, and the sketch mode of the other document gives way to this one's 0.
    ASSERT_EQ(koDocManagerPtr()->activateDocument(first), Vorn::eOk);
    EXPECT_EQ(hostValue(L"VIEWSECTIONEDITOR"), 4);
    EXPECT_EQ(hostValue(L"VIEWSKETCHMODE"), 0);
    ASSERT_EQ(koDocManagerPtr()->activateDocument(second), Vorn::eOk);
    EXPECT_EQ(hostValue(L"VIEWSECTIONEDITOR"), 0);
    EXPECT_EQ(hostValue(L"VIEWSKETCHMODE"), 1);
}

// apply() returns true when the host ends up holding the stored value, whether or not a write was
// needed, and false when the variable cannot be read or written. The stored value stays as it was
// in either case.
TEST_F(SessionDocIntVarTest, ApplyAnswersWhetherTheHostHoldsTheValue) {
    struct Case {
        const char* name;
        std::int16_t hostHas;
        std::int16_t stored;
        bool unreadable = false;
        bool missing = false;
        bool writeRefused = false;
        bool answer;
        std::int16_t hostAfter;
    };
    const Case cases[] = {
        {.name = "differs: written", .hostHas = 0, .stored = 2, .answer = true, .hostAfter = 2},
        // Equal values need no write, so a refused write does not matter.
        {.name = "equal: nothing written",
         .hostHas = 3,
         .stored = 3,
         .writeRefused = true,
         .answer = true,
         .hostAfter = 3},
        {.name = "write refused",
         .hostHas = 0,
         .stored = 2,
         .writeRefused = true,
         .answer = false,
         .hostAfter = 0},
        {.name = "unreadable",
         .hostHas = 0,
         .stored = 2,
         .unreadable = true,
         .answer = false,
         .hostAfter = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the refusals left by the previous case, which would otherwise make the write of
        // the starting value below fail.
        kotest::resetKodb();
        const KoRbValue host = KoRbValue::ofShort(c.hostHas);
        ASSERT_EQ(koedSetVar(L"VIEWDETAILCREATION", &host), Vorn::eNormal);
        KoCvSessionDocIntVar variable(L"VIEWDETAILCREATION");
        // With no document the value is only stored. The rows that expect the host to stay at 0
        // depend on this: the refusals are set afterwards, so a write made here would have left 2.
        variable.setValue(c.stored, nullptr);
        kotest::setVariableUnreadable(L"VIEWDETAILCREATION", c.unreadable);
        kotest::setVariableWriteRefused(L"VIEWDETAILCREATION", c.writeRefused);

        EXPECT_EQ(variable.apply(), c.answer);
        // The block on reading is lifted first, since hostValue() must read the variable itself.
        kotest::setVariableUnreadable(L"VIEWDETAILCREATION", false);
        EXPECT_EQ(hostValue(L"VIEWDETAILCREATION"), c.hostAfter);
        EXPECT_EQ(variable.value(), c.stored);
    }
}

TEST_F(SessionDocIntVarTest, AVariableTheHostLacksKeepsItsValue) {
    KoApDocument* document = open(L"a.dwg");
    // Set after the document is opened, so its state already exists when the variable disappears
    // from the host.
    kotest::setVariableMissing(L"VIEWEDITOR", true);
    KoCvSessionDocIntVar* variable = KoCvDocInfo::getDocInfo(document)->viewEditorVar();
    variable->setValue(5, document);
    EXPECT_FALSE(variable->apply());
    EXPECT_EQ(variable->value(), 5);
    KoRbValue value;
    // Confirms that neither setValue() nor apply() created the variable in the host.
    EXPECT_NE(koedGetVar(L"VIEWEDITOR", &value), Vorn::eNormal);
}

TEST_F(SessionDocIntVarTest, ActivationWritesAllSevenInTheirOrder) {
    KoApDocument* document = open(L"a.dwg");
    // Opening a second document makes the first one non-current, so the values set below are
    // stored without reaching the host and are still to be written on activation.
    open(L"b.dwg");
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(document);
    KoCvSessionDocIntVar* variables[] = {
        state->viewCreationVar(),        state->viewEditorVar(),
        state->viewSectionCreationVar(), state->viewSectionEditorVar(),
        state->viewDetailCreationVar(),  state->viewDetailEditorVar(),
        state->viewSketchVar()};
    // The values run from 1 to 7, each different from the host's 0. An equal value would be
    // skipped without a write and its event would be missing from the log.
    std::int16_t value = 1;
    for (KoCvSessionDocIntVar* variable : variables)
        variable->setValue(value++, document);

    EventLog log;
    RecordingEditorReactor written(log);
    // Registered after the values are stored, so the log holds just the events of the activation.
    koedEditor()->addReactor(&written);
    KoCvDocInfo::onDocumentActivated(document);
    // The reactor is a local object and must be taken off the editor before it is destroyed.
    koedEditor()->removeReactor(&written);

    EXPECT_EQ(log.events(),
              (std::vector<std::string>{
                  "sysVarChanged VIEWCREATION ok", "sysVarChanged VIEWEDITOR ok",
                  "sysVarChanged VIEWSECTIONCREATION ok", "sysVarChanged VIEWSECTIONEDITOR ok",
                  "sysVarChanged VIEWDETAILCREATION ok", "sysVarChanged VIEWDETAILEDITOR ok",
                  "sysVarChanged VIEWSKETCHMODE ok"}));
}

TEST_F(SessionDocIntVarTest, TheRestorerPutsTheSavedValueBackOnce) {
    KoApDocument* other = open(L"other.dwg");
    KoApDocument* document = open(L"a.dwg");
    KoCvSessionDocIntVar* variable = KoCvDocInfo::getDocInfo(document)->viewCreationVar();
    {
        KoCvSessionDocIntVarRestorer restorer;
        // The value to restore is passed in and must be read before the command changes it; here
        // it is 0, which the end of the scope puts back over the 3.
        restorer.arm(variable, document, variable->value());
        variable->setValue(3, document);
        EXPECT_EQ(hostValue(L"VIEWCREATION"), 3);
    }
    EXPECT_EQ(variable->value(), 0);
    EXPECT_EQ(hostValue(L"VIEWCREATION"), 0);

    // A document that is not current gets its value back, the host nothing.
    KoCvSessionDocIntVar* otherVariable = KoCvDocInfo::getDocInfo(other)->viewCreationVar();
    // Gives the host a value that belongs to the current document, so any write for the other
    // document would show as something other than 6.
    variable->setValue(6, document);
    {
        KoCvSessionDocIntVarRestorer restorer;
        restorer.arm(otherVariable, other, 2);
        otherVariable->setValue(9, other);
        // An early restore also disarms, so the destructor has nothing left to do and the 8 set
        // afterwards survives. Had it stayed armed, the end of the scope would have brought back
        // the 2.
        restorer.restore();
        EXPECT_FALSE(restorer.isArmed());
        otherVariable->setValue(8, other);
    } // disarmed: the end of the scope changes nothing
    EXPECT_EQ(otherVariable->value(), 8);
    EXPECT_EQ(hostValue(L"VIEWCREATION"), 6);
}

TEST_F(SessionDocIntVarTest, AnUnarmedRestorerOrOneWithoutDocumentChangesNothing) {
    KoApDocument* document = open(L"a.dwg");
    KoCvSessionDocIntVar* variable = KoCvDocInfo::getDocInfo(document)->viewEditorVar();
    variable->setValue(4, document);
    { KoCvSessionDocIntVarRestorer never; }
    {
        KoCvSessionDocIntVarRestorer withoutDocument;
        // Without a document the restorer does not act, even though it has a variable and a value:
        // the variable would otherwise drop from 4 to 1.
        withoutDocument.arm(variable, nullptr, 1);
    }
    {
        KoCvSessionDocIntVarRestorer withoutVariable;
        // The missing variable must be noticed before the restorer uses it at the end of the
        // scope.
        withoutVariable.arm(nullptr, document, 1);
    }
    EXPECT_EQ(variable->value(), 4);
    EXPECT_EQ(hostValue(L"VIEWEDITOR"), 4);
}

} // namespace

/*
 * Checks the host's registry of named objects, its service dictionary and its command stack. The
 * command tests share a fixture that zeroes the run counter and attaches a recording reactor, so
 * each run can be judged by its status, the counter and the notifications it left. Looking up,
 * adding and removing go through the stack itself, while running goes through koedRunCommand.
 */
#include "RecordingReactors.h"
#include "kocore/KoEdCommandStack.h"
#include "kocore/KoEditor.h"
#include "kocore/KoRxDictionary.h"
#include "kocore/KoRxService.h"
#include "kocore/testing.h"
#include "support/PlatformFixture.h"

#include <stdexcept>

namespace {
int gRuns = 0;
void countingCommand() {
    ++gRuns;
}
// The exception has to be stopped by the host, which turns it into a status and a commandFailed
// notice.
void throwingCommand() {
    throw std::runtime_error("command body failed");
}
} // namespace

using SystemRegistry = PlatformTest;

TEST_F(SystemRegistry, HoldsTheHostObjectsUnderTheirNames) {
    KoRxDictionary* registry = korxSysRegistry();
    EXPECT_EQ(registry->at(KORX_SERVICES), korxServiceDictionary());
    EXPECT_TRUE(registry->at(KORX_EDITOR)->isKindOf(KoEditor::desc()));
    EXPECT_TRUE(registry->at(KORX_COMMAND_STACK)->isKindOf(KoEdCommandStack::desc()));
    EXPECT_NE(registry->at(KORX_DYNAMIC_LINKER), nullptr);
}

TEST_F(SystemRegistry, ServicesArePutReplacingAndRemovedToTheCaller) {
    KoRxDictionary* services = korxServiceDictionary();
    KoRxService* placeholder = korxRegisterService(L"KOCORVANEUI");
    EXPECT_TRUE(korxServiceIsRegistered(L"KOCORVANEUI"));
    // Lives on the stack, so it has to be taken out of the dictionary before the test returns;
    // otherwise the dictionary would keep a pointer to a dead object.
    KoRxService own;
    // The host's placeholder comes back to the one who replaces it.
    std::unique_ptr<KoRxObject> replaced(services->atPut(L"KOCORVANEUI", &own));
    EXPECT_EQ(replaced.get(), placeholder);
    // Remove hands the object back without deleting it, which is what makes a stack object usable
    // here. A second remove finds nothing and gives null.
    EXPECT_EQ(services->remove(L"KOCORVANEUI"), &own);
    EXPECT_EQ(services->remove(L"KOCORVANEUI"), nullptr);
    EXPECT_FALSE(korxServiceIsRegistered(L"KOCORVANEUI"));
    // A host-made service left behind is freed by the reset (the leak checker sees it).
    korxRegisterService(L"VORN_CORVANE");
}

class CommandStack : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gRuns = 0;
        koedEditor()->addReactor(&mReactor);
    }
    KoEdCommandStack* stack = koedCommandStack();
    // Declared ahead of mReactor because members are built in that order and the reactor binds to
    // this log.
    EventLog mLog;
    RecordingEditorReactor mReactor{mLog};
};

TEST_F(CommandStack, FindsCommandsByGlobalOrLocalNameWithoutCase) {
    ASSERT_EQ(stack->addCommand(L"GROUP", L"VIEWBASE", L"BaseLocal", 0x2000002, countingCommand),
              Vorn::eOk);
    const KoEdCommand* command = stack->lookupCmd(L"viewbase", true);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->flags, 0x2000002u);
    // The value a command gets when addCommand is called without a function code.
    EXPECT_EQ(command->functionCode, -1);
    EXPECT_EQ(stack->lookupLocalCmd(L"BASELOCAL"), command);
    // Each lookup keeps to its own kind of name: the local name is not found among the global
    // ones.
    EXPECT_EQ(stack->lookupGlobalCmd(L"BaseLocal"), nullptr);
}

TEST_F(CommandStack, RefusesTakenNamesAndRemovesOnlyWithinTheGroup) {
    stack->addCommand(L"GROUP", L"VIEWBASE", L"LOCAL", 0, countingCommand);
    EXPECT_EQ(stack->addCommand(L"OTHER", L"VIEWBASE", L"X", 0, countingCommand), Vorn::eRefused);
    // Local names are unique across groups too, and "local" clashes with "LOCAL" because case
    // doesn't count.
    EXPECT_EQ(stack->addCommand(L"OTHER", L"Y", L"local", 0, countingCommand), Vorn::eRefused);
    // Both names are free here, so the null function alone causes the refusal.
    EXPECT_EQ(stack->addCommand(L"OTHER", L"Y", L"Y", 0, nullptr), Vorn::eRefused);
    // The command exists, but under GROUP, so asking through another group counts as not found.
    EXPECT_EQ(stack->removeCmd(L"OTHER", L"VIEWBASE"), Vorn::eInvalidId);
    EXPECT_EQ(stack->removeCmd(L"GROUP", L"VIEWBASE"), Vorn::eOk);
    EXPECT_TRUE(stack->commands().empty());
}

TEST_F(CommandStack, RunsACommandBetweenItsStartAndEndNotifications) {
    stack->addCommand(L"GROUP", L"VIEWUPDATE", L"UPD", 0, countingCommand);
    stack->addCommand(L"GROUP", L"VIEWSTD", L"STD", 0, throwingCommand);
    // Started by its local name in lower case, yet the notices below carry the global name
    // VIEWUPDATE.
    EXPECT_EQ(koedRunCommand(L"upd"), Vorn::eOk);
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(koedRunCommand(L"VIEWSTD"), Vorn::eGeneralFailure);
    // An unknown name fails before any notice is sent, so it leaves no trace in the log.
    EXPECT_EQ(koedRunCommand(L"NOSUCH"), Vorn::eInvalidId);
    EXPECT_EQ(mLog.events(),
              (std::vector<std::string>{"commandWillStart VIEWUPDATE", "commandEnded VIEWUPDATE",
                                        "commandWillStart VIEWSTD", "commandFailed VIEWSTD"}));
}

TEST_F(CommandStack, ResetEmptiesStackAndReactors) {
    stack->addCommand(L"GROUP", L"VIEWUPDATE", L"UPD", 0, countingCommand);
    kotest::resetKocore();
    EXPECT_TRUE(stack->commands().empty());
    EXPECT_TRUE(koedEditor()->reactors().empty());
    // The reset empties the stack but keeps the object, so pointers such as the fixture's stay
    // good.
    EXPECT_EQ(korxSysRegistry()->at(KORX_COMMAND_STACK), stack);
}

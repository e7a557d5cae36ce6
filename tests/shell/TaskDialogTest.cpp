#include "shell/KoCvCmdUtil.h"
#include "wqhostableui/testing.h"

#include <gtest/gtest.h>

namespace {

// Made-up, distinct handle values; the tests just compare them with the logged parent.
const HWND kMainWindow = reinterpret_cast<HWND>(0x100);
const HWND kOwnWindow = reinterpret_cast<HWND>(0x200);

class DoTaskDialog : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::resetTaskDialogs();
        win::setCurrentThreadMainWindow(&mMainWindow);
    }
    void TearDown() override {
        kotest::resetTaskDialogs();
        // mMainWindow is destroyed with the fixture, so the thread must not keep pointing at it.
        win::setCurrentThreadMainWindow(nullptr);
    }

    CWnd mMainWindow{kMainWindow};
};

TEST_F(DoTaskDialog, NullNameCancelsWithoutTouchingTheHost) {
    EXPECT_EQ(KoCvCmdUtil::DoTaskDialog(nullptr), 2);
    EXPECT_TRUE(kotest::taskDialogLog().empty());
}

TEST_F(DoTaskDialog, LoadsTheEntryOfTheFileWithAtMostOneSubstitution) {
    WqHostTaskDialogKeyValue sourceName{L"source name", L"bracket.ipt"};
    KoCvCmdUtil::DoTaskDialog(L"KoCorvane.VIEWBASE.Unresolved", &sourceName);
    KoCvCmdUtil::DoTaskDialog(L"KoCorvane.UnresolvedBeingOpened");

    const auto log = kotest::taskDialogLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].file, L"/KoTaskDialogs;component/TaskDialogs.xaml");
    EXPECT_EQ(log[0].entry, L"KoCorvane.VIEWBASE.Unresolved");
    EXPECT_EQ(log[0].keyValueCount, 1);
    EXPECT_EQ(log[0].keyValues, std::vector{sourceName});
    EXPECT_EQ(log[1].keyValueCount, 0) << "no null list with a count of one";
    EXPECT_TRUE(log[1].keyValues.empty());
}

TEST_F(DoTaskDialog, AnEntryThatCannotBeLoadedCancelsUnshown) {
    kotest::failTaskDialogLoad(L"KoCorvane.LOD.Unresolved");
    // Scripted so that the expected 2 cannot come from the dialog's own answer.
    kotest::scriptTaskDialogAnswer(1001);
    EXPECT_EQ(KoCvCmdUtil::DoTaskDialog(L"KoCorvane.LOD.Unresolved"), 2);
    const auto log = kotest::taskDialogLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].shown);
}

TEST_F(DoTaskDialog, PassesTheAnswerOnWithItsSign) {
    // -1 shows the widening to 64 bits keeps the sign: it must not arrive as 4294967295.
    for (int answer : {1001, 1002, 1003, 2, -1}) {
        kotest::scriptTaskDialogAnswer(answer);
        EXPECT_EQ(KoCvCmdUtil::DoTaskDialog(L"KoCorvane.DeferUpdates.QueuedChanges"),
                  static_cast<std::int64_t>(answer));
    }
}

TEST_F(DoTaskDialog, ShowsOnTheGivenWindowElseTheThreadsMainWindowElseNone) {
    CWnd own(kOwnWindow);
    KoCvCmdUtil::DoTaskDialog(L"A", nullptr, &own);
    KoCvCmdUtil::DoTaskDialog(L"B");
    win::setCurrentThreadMainWindow(nullptr);
    KoCvCmdUtil::DoTaskDialog(L"C");

    const auto log = kotest::taskDialogLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].parent, kOwnWindow);
    EXPECT_EQ(log[1].parent, kMainWindow);
    EXPECT_EQ(log[2].parent, nullptr);
}

// The callback is a plain function pointer and cannot capture, so the clicked button goes through
// this variable, which the test clears first.
int clicked = 0;
bool rememberButton(IWqHostActiveTaskDialog*, WqHostTaskDialogEventArgs* args, std::int64_t) {
    if (args->notification == WqHostTaskDialogNotification::ButtonClicked)
        clicked = args->buttonId;
    return false;
}

TEST_F(DoTaskDialog, InstallsTheCallbackBeforeShowing) {
    clicked = 0;
    kotest::scriptTaskDialogAnswer(1003);
    KoCvCmdUtil::DoTaskDialog(L"KoCorvane.FinishSymbolSketch.SaveExit", nullptr, nullptr,
                              rememberButton);
    KoCvCmdUtil::DoTaskDialog(L"KoCorvane.FinishSymbolSketch.SaveExit");

    EXPECT_EQ(clicked, 1003);
    const auto log = kotest::taskDialogLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].callback, &rememberButton);
    EXPECT_EQ(log[1].callback, nullptr);
}

} // namespace

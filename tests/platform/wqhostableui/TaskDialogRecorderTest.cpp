/*
 * Tests the recording task dialog, which opens no window: it takes its answers from a script and
 * logs what was loaded and shown. Scripted answers, hidden flags and the log are shared by all
 * dialogs and outlive them, so the fixture clears them on both sides of a test. A test first sets
 * the script, then loads and shows dialogs, and finally reads the log, where a dialog's record
 * sits at the position of its load.
 */
#include "wqhostableui/WqHostTaskDialog.h"
#include "wqhostableui/testing.h"

#include <gtest/gtest.h>

namespace {

// The result of load is not checked, since a dialog that failed to load answers kCancelled when
// shown.
int show(const wchar_t* entry) {
    WqHostTaskDialog dialog;
    dialog.load(L"dialogs.xaml", entry, nullptr, 0);
    return dialog.showModal(nullptr);
}

class TaskDialogRecorder : public ::testing::Test {
protected:
    void SetUp() override { kotest::resetTaskDialogs(); }
    void TearDown() override { kotest::resetTaskDialogs(); }
};

TEST_F(TaskDialogRecorder, EntryAnswersWinOverTheOrderedScriptWhichEndsInCancel) {
    kotest::scriptTaskDialogAnswer(1001);
    kotest::scriptTaskDialogAnswer(1003);
    kotest::scriptTaskDialogAnswer(L"B", 1002);
    // A takes 1001 from the ordered script. Both shows of B use B's own answer and leave the
    // script alone, so the next A gets 1003 and the last finds the script empty.
    EXPECT_EQ(show(L"A"), 1001);
    EXPECT_EQ(show(L"B"), 1002);
    EXPECT_EQ(show(L"B"), 1002) << "an entry's answer holds for every show";
    EXPECT_EQ(show(L"A"), 1003);
    EXPECT_EQ(show(L"A"), WqHostTaskDialog::kCancelled) << "an exhausted script cancels";
}

TEST_F(TaskDialogRecorder, LoadCopiesTheSubstitutionsAndFailsWhereTold) {
    const WqHostTaskDialogKeyValue pair{L"LISTOFFILES", L"a.ipt"};
    kotest::failTaskDialogLoad(L"Broken");
    WqHostTaskDialog withPair, nullListOfOne, broken, unnamed;
    EXPECT_TRUE(withPair.load(L"f", L"Ok", &pair, 1));
    EXPECT_TRUE(nullListOfOne.load(L"f", L"Ok", nullptr, 1)) << "tolerated as no substitution";
    EXPECT_FALSE(broken.load(L"f", L"Broken", nullptr, 0));
    EXPECT_FALSE(unnamed.load(nullptr, nullptr, nullptr, 0));
    // Showing a dialog that did not load cancels, and its record below still says that it was not
    // shown.
    EXPECT_EQ(broken.showModal(nullptr), WqHostTaskDialog::kCancelled);

    const auto log = kotest::taskDialogLog();
    // Failed loads are logged too, so the records follow the order of the four calls.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].keyValues, std::vector{pair});
    // The count is kept as the caller gave it, even though the missing list yields no pairs.
    EXPECT_EQ(log[1].keyValueCount, 1);
    EXPECT_TRUE(log[1].keyValues.empty());
    EXPECT_FALSE(log[2].loaded);
    EXPECT_FALSE(log[2].shown);
    // A null entry name is recorded as an empty one.
    EXPECT_EQ(log[3].entry, L"");
}

TEST_F(TaskDialogRecorder, HiddenFlagsAreKeptPerEntryUntilReset) {
    kotest::setTaskDialogHidden(L"A", true);
    EXPECT_TRUE(WqHostTaskDialog::isHidden(L"A"));
    EXPECT_FALSE(WqHostTaskDialog::isHidden(L"B"));
    EXPECT_FALSE(WqHostTaskDialog::isHidden(nullptr));
    kotest::resetTaskDialogs();
    EXPECT_FALSE(WqHostTaskDialog::isHidden(L"A"));
}

// A callback may open a dialog of its own while the first one is up.
bool openNestedDialog(IWqHostActiveTaskDialog*, WqHostTaskDialogEventArgs* args,
                      std::int64_t referenceData) {
    // The nested dialogs have no callback, so this does not recurse. They add twenty records while
    // the outer dialog's own is still being filled in.
    if (args->notification == WqHostTaskDialogNotification::Created && referenceData == 7)
        for (int i = 0; i < 20; ++i)
            show(L"Nested");
    return true;
}

TEST_F(TaskDialogRecorder, CallbackHearsCreationAndTheButtonWithItsReferenceData) {
    kotest::scriptTaskDialogAnswer(L"Outer", 1002);
    WqHostTaskDialog dialog;
    ASSERT_TRUE(dialog.load(L"f", L"Outer", nullptr, 0));
    dialog.setCallback(openNestedDialog, 7);
    // The window handle is a made-up value that is merely compared with the logged one.
    EXPECT_EQ(dialog.showModal(reinterpret_cast<HWND>(0x51)), 1002);

    const auto log = kotest::taskDialogLog();
    // One record for the outer dialog, loaded first and so at index 0, and twenty for the nested
    // ones.
    ASSERT_EQ(log.size(), 21u);
    EXPECT_EQ(log[0].parent, reinterpret_cast<HWND>(0x51));
    EXPECT_EQ(log[0].referenceData, 7);
    // The button event arrives after the nested dialogs and must still reach the outer record,
    // with the outer dialog's answer.
    EXPECT_EQ(log[0].callbackEvents, (std::vector<WqHostTaskDialogEventArgs>{
                                         {WqHostTaskDialogNotification::Created, 0},
                                         {WqHostTaskDialogNotification::ButtonClicked, 1002}}));
}

} // namespace

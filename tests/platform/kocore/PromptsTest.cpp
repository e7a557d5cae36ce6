// The host's prompts: typed input taken from the current document's command
// line before the answer script, keywords handed back as the list spells
// them, the initget settings of one prompt, and the waiting hook.

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoEdPrompts.h"
#include "kocore/KoEdWinMsgFilter.h"
#include "kout/VornStatus.h"
#include "support/PlatformFixture.h"

#include <string>

namespace {

// The words before the underscore are local and those after it global, paired by position:
// vIsible-hidden is second and gives vIsible, Accept is fourth and gives ACCEPT.
constexpr const wchar_t* kStyles =
    L"Visible vIsible-hidden From Accept _ Visible vIsible From ACCEPT";

class Prompts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        document = koDocManagerPtr()->openDocument(L"prompts.dwg");
    }

    // One keyword prompt over the list: its status and what it handed back.
    std::pair<int, std::wstring> keyword(const wchar_t* list = kStyles) {
        // The list is installed anew on each call because the settings last for one prompt only.
        EXPECT_EQ(koedInitGet(0, list), Vorn::eNormal);
        // The question mark shows whether the prompt wrote to the buffer: an Enter or a truncated
        // answer must leave it empty, not untouched.
        wchar_t buffer[256] = L"?";
        const int status = koedGetKword(L"Style", buffer, 256);
        return {status, buffer};
    }

    KoApDocument* document = nullptr;
};

struct Typed {
    std::wstring typed;
    int status;
    std::wstring answer;
};

TEST_F(Prompts, KeywordAnswersFollowTheListsSpelling) {
    // The last two rows sit on either side of the buffer's limit: 255 characters and the
    // terminator fill its 256 places, while 256 characters don't fit and hand back an empty
    // string.
    const Typed rows[] = {
        {L"Visible", Vorn::eNormal, L"Visible"},
        {L"vIsible", Vorn::eNormal, L"vIsible"},
        {L"vIsible-hidden", Vorn::eNormal, L"vIsible"}, // the local word
        {L"Accept", Vorn::eNormal, L"ACCEPT"},
        // Any other spelling comes back as typed, for the command to compare.
        {L"VISIBLE", Vorn::eNormal, L"VISIBLE"},
        {L"accept", Vorn::eNormal, L"accept"},
        {L"Nothing", Vorn::eNormal, L"Nothing"},
        {L"", Vorn::eNone, L""},
        {std::wstring(255, L'x'), Vorn::eNormal, std::wstring(255, L'x')},
        {std::wstring(256, L'x'), Vorn::eTruncated, L""},
    };
    for (const Typed& row : rows) {
        kotest::answer(row.typed);
        EXPECT_EQ(keyword(), std::make_pair(row.status, row.answer)) << row.typed.size();
    }
    kotest::answerEnter();
    EXPECT_EQ(keyword().first, Vorn::eNone);
    kotest::answerCancel();
    EXPECT_EQ(keyword().first, Vorn::eCancel);
    // An empty script answers cancel.
    EXPECT_EQ(keyword().first, Vorn::eCancel);
}

TEST_F(Prompts, CommandLineIsReadBeforeTheScript) {
    // Queued before the command-line text, yet used second, which shows that the order of sources
    // counts and not the order of arrival.
    kotest::answer(L"From");
    // The leading underscore is not part of the answer; the keyword comes back as ACCEPT.
    koDocManagerPtr()->sendStringToExecute(document, L"_ACCEPT\n", false, true, false);
    EXPECT_EQ(keyword(), std::make_pair(int(Vorn::eNormal), std::wstring(L"ACCEPT")));
    EXPECT_TRUE(kotest::prompts().back().fromCommandLine);
    EXPECT_EQ(keyword(), std::make_pair(int(Vorn::eNormal), std::wstring(L"From")));

    EXPECT_TRUE(koedSendMenuStringToExecute(L"^C^C", false));
    EXPECT_EQ(keyword().first, Vorn::eCancel);
    // Nothing of the cancel may stay queued, or it would also end the next prompt.
    EXPECT_TRUE(document->commandQueue().empty());
    ASSERT_EQ(kotest::menuStrings().size(), 1u);
    EXPECT_EQ(kotest::menuStrings()[0].text, L"^C^C");

    // A command to start later is no answer: it waits, and the script answers.
    koDocManagerPtr()->sendStringToExecute(document, L"_.VIEWEDIT ", true, false, true);
    kotest::answer(L"Visible");
    EXPECT_EQ(keyword().second, L"Visible");
    EXPECT_EQ(document->commandQueue().size(), 1u);
}

TEST_F(Prompts, HookRunsWhileThePromptWaitsAndMayAnswerIt) {
    std::vector<int> seen;
    // The hook captures locals by reference, so it must not run after this test body has ended.
    // Prompt numbers start at 1, and typing during prompt 2 puts text on the command line, which
    // goes ahead of the script.
    kotest::setPromptHook([&](const kotest::PromptRecord& record) {
        seen.push_back(record.number);
        if (record.number == 2)
            koDocManagerPtr()->sendStringToExecute(document, L"_ACCEPT\n", false, true, false);
    });
    kotest::answer(L"From");
    kotest::answer(L"Visible");
    EXPECT_EQ(keyword().second, L"From");
    EXPECT_EQ(keyword().second, L"ACCEPT");
    // Checked before the third prompt, because the hook would add a 3 to the list there.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // The script's second answer is still there for the next prompt.
    EXPECT_EQ(keyword().second, L"Visible");
}

TEST_F(Prompts, InitgetHoldsForOnePromptAndItsFailureCancels) {
    // The same answer is scripted twice to show the difference: with the list it comes back as
    // ACCEPT, without it as typed.
    kotest::answer(L"Accept");
    kotest::answer(L"Accept");
    EXPECT_EQ(keyword().second, L"ACCEPT");
    wchar_t buffer[256];
    EXPECT_EQ(koedGetKword(L"Again", buffer, 256), Vorn::eNormal);
    EXPECT_STREQ(buffer, L"Accept"); // no list installed any more
    EXPECT_EQ(kotest::prompts().back().keywords, L"");

    // Makes the next koedInitGet call fail. The prompt after it then cancels without asking, so
    // the scripted From stays pending.
    kotest::failInitGet(1);
    kotest::answer(L"From");
    EXPECT_EQ(koedInitGet(0, kStyles), Vorn::eError);
    EXPECT_EQ(koedGetKword(L"Style", buffer, 256), Vorn::eCancel);
    EXPECT_EQ(kotest::pendingAnswers().size(), 1u); // nothing was taken
}

TEST_F(Prompts, StringsRealsAndPoints) {
    // Room for seven characters and the terminator: "two words" has nine and can't fit, while
    // "two" can.
    wchar_t text[8];
    kotest::answer(L"two words");
    // With 1 the blank is part of the text, so the full nine characters are too long and the
    // buffer is emptied.
    EXPECT_EQ(koedGetString(1, L"Text", text, 8), Vorn::eTruncated);
    EXPECT_STREQ(text, L"");
    kotest::answer(L"two words");
    // With 0 the blank ends the input, so the same answer gives just its first word.
    EXPECT_EQ(koedGetString(0, L"Word", text, 8), Vorn::eNormal);
    EXPECT_STREQ(text, L"two");
    kotest::answerEnter();
    // Enter counts as a normal, empty string here, whereas a keyword prompt answers eNone.
    EXPECT_EQ(koedGetString(1, L"Text", text, 8), Vorn::eNormal);
    EXPECT_STREQ(text, L"");

    double value = 0;
    kotest::answer(L" 0.5 ");
    EXPECT_EQ(koedGetReal(L"Scale", &value), Vorn::eNormal);
    EXPECT_EQ(value, 0.5);
    // Refused numbers and text that is neither number nor keyword ask again.
    koedInitGet(KOED_INITGET_NO_ZERO | KOED_INITGET_NO_NEGATIVE, L"From _ From");
    // A single koedGetReal call takes all six: 0 and -2 are barred by the flags, 1:2, 0x10 and inf
    // are neither plain numbers nor keywords, and 2 is accepted. That makes five refusals.
    for (const wchar_t* typed : {L"0", L"-2", L"1:2", L"0x10", L"inf", L"2"})
        kotest::answer(typed);
    EXPECT_EQ(koedGetReal(L"Scale", &value), Vorn::eNormal);
    EXPECT_EQ(value, 2.0);
    EXPECT_EQ(kotest::prompts().back().refused, 5);

    wchar_t input[512];
    // Under these settings the 1:2 that was refused above is let through: the prompt answers
    // eKeyword and koedGetInput then fetches the typed text.
    koedInitGet(134, L"From Accept _ From ACCEPT");
    kotest::answer(L"1:2");
    EXPECT_EQ(koedGetReal(L"Scale", &value), Vorn::eKeyword);
    EXPECT_EQ(koedGetInput(input, 512), Vorn::eNormal);
    EXPECT_STREQ(input, L"1:2");
    koedInitGet(134, L"From Accept _ From ACCEPT");
    kotest::answer(L"From");
    EXPECT_EQ(koedGetReal(L"Scale", &value), Vorn::eKeyword);
    // A size of 3 leaves room for two characters and the terminator, so From is cut to "Fr".
    koedGetInput(input, 3);
    EXPECT_STREQ(input, L"Fr");

    KoGePoint3d point;
    // The missing third coordinate is filled in as 0.
    kotest::answer(L"1,2");
    EXPECT_EQ(koedGetPoint(nullptr, L"Direction", point), Vorn::eNormal);
    EXPECT_EQ(point, KoGePoint3d(1, 2, 0));
    koedInitGet(2048, L"Direction Up _ Direction Up");
    kotest::answer(L"Up");
    EXPECT_EQ(koedGetPoint(nullptr, L"Up", point), Vorn::eKeyword);
    kotest::answerEnter();
    EXPECT_EQ(koedGetPoint(nullptr, L"Up", point), Vorn::eNone);
}

// Positions count from 1, and 0 means no match. Case is ignored and a word keeps its position in
// both halves of the list, so Accept and ACCEPT are both 2. A partial word such as Lis does not
// match, and neither does null.
TEST_F(Prompts, CheckStringAgainstKeywordsAnswersThePosition) {
    const wchar_t* list = L"List Accept _ List ACCEPT";
    EXPECT_EQ(koedCheckStringAgainstKwords(L"list", list), 1);
    EXPECT_EQ(koedCheckStringAgainstKwords(L"ACCEPT", list), 2);
    EXPECT_EQ(koedCheckStringAgainstKwords(L"Accept", list), 2);
    EXPECT_EQ(koedCheckStringAgainstKwords(L"Lis", list), 0);
    EXPECT_EQ(koedCheckStringAgainstKwords(nullptr, list), 0);
}

bool consumeClicks(MSG* message) {
    return message->message == WM_LBUTTONDOWN;
}
// A global because the filters are plain functions with no context argument; the test has to zero
// it before use.
int seenMessages = 0;
bool countAll(MSG*) {
    ++seenMessages;
    return false;
}

TEST_F(Prompts, FiltersSeeMessagesInOrderUntilOneConsumes) {
    seenMessages = 0;
    EXPECT_TRUE(koedRegisterFilterWinMsg(consumeClicks));
    EXPECT_TRUE(koedRegisterFilterWinMsg(countAll));
    // A filter already registered is refused; a second entry would count each passing message
    // twice.
    EXPECT_FALSE(koedRegisterFilterWinMsg(countAll));
    MSG move;
    move.message = WM_MOUSEMOVE;
    MSG click;
    click.message = WM_LBUTTONDOWN;
    EXPECT_FALSE(kotest::deliverWinMessage(move));
    EXPECT_TRUE(kotest::deliverWinMessage(click));
    // The mouse move passes both filters and is counted, but the click is consumed by the first
    // and never reaches countAll.
    EXPECT_EQ(seenMessages, 1);
    EXPECT_TRUE(koedRemoveFilterWinMsg(consumeClicks));
    EXPECT_FALSE(koedRemoveFilterWinMsg(consumeClicks));
    EXPECT_EQ(kotest::winMsgFilterCount(), 1);
}

} // namespace

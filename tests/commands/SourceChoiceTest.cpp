// The source choice of the base view command: the source prompt and its
// keywords, when dialogs are suppressed, typed model files and design keys,
// and which prompts follow for each source, space and command version.

#include "BaseCommandFixture.h"
#include "kocore/KoEdCommandOptions.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/testing.h"
#include "shell/KoCvSystemVariable.h"
#include "support/NullVelmirHost.h"

#include <fstream>

namespace {

// Adds to the base command a choice bound to the test's database and a model file on disk, since a
// typed file name is accepted only when the file exists.
class SourceChoice : public BaseCommandTest {
protected:
    void SetUp() override {
        BaseCommandTest::SetUp();
        choice.database = mDocument->database();
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before a test looks for it.
        std::ofstream(modelPath) << "komodel 1\n";
    }

    const std::string modelPath = "part.kmodel";
    KoCvViewSourceChoice choice;
};

TEST_F(SourceChoice, TheSourcePromptComparesItsKeywordsExactlyButAcceptInAnyCase) {
    // One question with its answers: start is the source offered as the default, choice the one
    // expected afterwards. With no text queued the prompt is cancelled, while an empty text is
    // Enter.
    struct Case {
        std::vector<const wchar_t*> typed; // empty: cancel
        int start;
        Vorn::PromptStatus status;
        int choice;
    };
    // An answer that matches nothing still ends with eNormal and keeps the default. MERROW leaves
    // 0, while meRrow, in the exact spelling, gives 2; model leaves 1, while Model gives 0. The
    // status therefore does not show whether a keyword was recognised.
    const Case cases[] = {
        {{L"Model"}, 1, Vorn::eNormal, 0},
        {{L"Model-space"}, 1, Vorn::eNormal, 0}, // the local word names the keyword
        {{L"File"}, 0, Vorn::eNormal, 1},
        {{L"meRrow"}, 0, Vorn::eNormal, 2},
        {{L"model"}, 1, Vorn::eNormal, 1},
        {{L"MERROW"}, 0, Vorn::eNormal, 0},
        {{L""}, 1, Vorn::eNormal, 1},
        {{L"accept"}, 1, Vorn::eNormal, 1},
        {{}, 0, Vorn::eCancel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.empty() ? L"cancel" : c.typed[0]);
        kotest::resetPrompts();
        for (const wchar_t* text : c.typed)
            kotest::answer(text);
        int kind = c.start;
        EXPECT_EQ(base->promptSourceKind(kind), c.status);
        EXPECT_EQ(kind, c.choice);
        ASSERT_EQ(kotest::prompts().size(), 1u);
        // The inner number names the default being offered, 383 for model space and 376 for a
        // file. The keyword list is 374 in both cases.
        EXPECT_EQ(kotest::prompts()[0].prompt, c.start == 0 ? L"[375:[383]]" : L"[375:[376]]");
        EXPECT_EQ(kotest::prompts()[0].keywords, text(374));
    }
}

TEST_F(SourceChoice, TheSourcePromptWaitsForTheRibbonAndPutsItsStateBack) {
    std::uint32_t stateWhileWaiting = 0;
    KoCvViewEditorImpl::Bits maskWhileWaiting = 0;
    int filters = 0;
    // The state is copied during the wait because the prompt puts it back before it returns;
    // afterwards nothing of it could be seen.
    kotest::setPromptHook([&](const kotest::PromptRecord&) {
        stateWhileWaiting = base->stateFlags();
        maskWhileWaiting = base->ribbonAcceptMask();
        filters = kotest::winMsgFilterCount();
    });
    // The ribbon ended the prompt: its acceptance is done with.
    base->setStateFlag(KoCvViewCommonCmd::kAccepted |
                       KoCvViewCommonCmd::kActiveCLDirtiedFromRibbon);
    answers({L"ACCEPT"});
    int kind = 1;
    EXPECT_EQ(base->promptSourceKind(kind), Vorn::eNormal);
    // The hook is removed so that the second prompt below cannot overwrite the values recorded for
    // the first.
    kotest::setPromptHook(nullptr);
    EXPECT_TRUE(stateWhileWaiting & KoCvViewCommonCmd::kGettingInput);
    // Bit 31 alone: this prompt waits with a mask of its own, different from the 0x4 of SCALE.
    EXPECT_EQ(maskWhileWaiting, 0x80000000ull);
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(base->stateFlags(), 0u);
    EXPECT_EQ(base->ribbonAcceptMask(), 0u);
    EXPECT_EQ(kotest::winMsgFilterCount(), 0);

    // Makes the next setting of the keywords fail. The prompt reports this as a cancel, although a
    // valid File is queued.
    kotest::failInitGet(1);
    answers({L"File"});
    EXPECT_EQ(base->promptSourceKind(kind), Vorn::eCancel);
}

TEST_F(SourceChoice, DialogsAreSuppressedForScriptsLispWithoutInitdiaAndFiledia0) {
    struct Case {
        const char* name;
        int activity;
        bool initDialog;
        std::optional<std::int16_t> filedia; // empty: unreadable
        bool suppressed;
    };
    // The activity is judged before FILEDIA. A script suppresses dialogs even with initdia and
    // FILEDIA 1, and LISP depends on initdia alone, so its last row allows dialogs at FILEDIA 0.
    // FILEDIA decides the interactive rows, where an unreadable value counts as allowed.
    const Case cases[] = {
        {"interactive", 0, false, 1, false},
        {"FILEDIA 0", 0, false, 0, true},
        {"FILEDIA unreadable", 0, false, std::nullopt, false},
        {"a script", KOED_CMDACTIVE_SCRIPT, true, 1, true},
        {"LISP", KOED_CMDACTIVE_LISP, false, 1, true},
        {"LISP after initdia", KOED_CMDACTIVE_LISP, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::setCommandActive(c.activity);
        kotest::setInitDialog(c.initDialog);
        // Set on each row, also to false, so that the unreadable row does not affect the ones
        // after it.
        kotest::setVariableUnreadable(L"FILEDIA", !c.filedia);
        if (c.filedia)
            setVariable(L"FILEDIA", *c.filedia);
        EXPECT_EQ(KoCvViewBaseCmd::dialogsSuppressed(), c.suppressed);
    }
    // The last row set the request and asked about dialogs once. Reading it there cleared it, so
    // it holds for a single command.
    EXPECT_FALSE(koedInitDialog(false)) << "the request was used up";
}

TEST_F(SourceChoice, ATypedModelFileMustExistAndFitWhole) {
    const std::wstring full = win::fromUtf8(std::filesystem::absolute(modelPath).string());
    // The 1100 letters make the text longer than the prompt takes. It must be refused as a whole
    // with message 312, after which the prompt asks again and the proper path is accepted.
    const std::wstring tooLong = L"/" + std::wstring(1100, L'a') + L"/../" +
                                 win::fromUtf8(std::filesystem::absolute(modelPath).string());
    struct Case {
        const char* name;
        std::vector<std::wstring> typed;
        bool accepted;
        bool dialog;
        std::vector<unsigned> messages;
    };
    // In the missing row an empty answer is refused just like a wrong name, hence 312 twice. The
    // quoted row loses its outer blanks and quotes but must come out as the same full path.
    const std::vector<Case> cases = {
        {"relative, made full", {win::fromUtf8(modelPath)}, true, false, {}},
        {"quoted with blanks", {L"  \"" + full + L"\" "}, true, false, {}},
        {"missing, then found", {L"missing.kmodel", L"", full}, true, false, {312, 312}},
        // Mended: cut to the prompt's size it would name a file that exists.
        {"too long for the prompt", {tooLong, full}, true, false, {312}},
        {"the dialog", {L"~"}, false, true, {}},
        {"cancel", {}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::clearPrintedMessages();
        for (const std::wstring& text : c.typed)
            kotest::answer(text);
        KoCvViewSourceChoice typed;
        bool dialog = false;
        // Two results are needed because false has two meanings: with dialog set, the user typed ~
        // and the caller has to open the dialog; without it, the prompt was cancelled.
        EXPECT_EQ(base->promptModelFile(typed, dialog), c.accepted);
        EXPECT_EQ(dialog, c.dialog);
        EXPECT_EQ(messageIds(), c.messages);
        if (c.accepted) {
            EXPECT_EQ(typed.sourceKind, KoDbViewRep::kFile);
            EXPECT_EQ(typed.fileName.str(), full);
        } else {
            EXPECT_TRUE(typed.fileName.isEmpty());
        }
        // Leftover answers would mean that the prompt stopped too early, and they would also be
        // taken by the next row.
        EXPECT_TRUE(kotest::pendingAnswers().empty());
    }
}

TEST_F(SourceChoice, ADesignNeedsAFileAndAnEmptyKeyIsDesignInfo) {
    answers({L"~", L"part.kmodel"});
    // The first answer, ~, is refused with message 801 and the prompt asks again, this time taking
    // the file.
    EXPECT_TRUE(base->promptMerrowDesign(choice));
    EXPECT_EQ(messageIds(), std::vector<unsigned>{801}) << "no dialog for a design";
    EXPECT_EQ(choice.sourceKind, KoDbViewRep::kMerrow);

    struct Case {
        std::vector<const wchar_t*> typed;
        Vorn::PromptStatus status;
        std::wstring key;
    };
    const Case cases[] = {
        {{L"Key 7"}, Vorn::eNormal, L"Key 7"},
        {{L""}, Vorn::eNormal, L"DesignInfo"},
        {{}, Vorn::eCancel, L"before"},
    };
    for (const Case& c : cases) {
        for (const wchar_t* text : c.typed)
            kotest::answer(text);
        // Set before each question, so that a cancel can be seen to keep the old key, while Enter
        // replaces it with DesignInfo.
        choice.designKey = KoString(L"before");
        EXPECT_EQ(base->promptMerrowDesignKey(choice), c.status);
        EXPECT_EQ(choice.designKey.str(), c.key);
    }
}

} // namespace

namespace {

// The file dialog: chooses the file given, or nothing.
class DialogHost : public NullVelmirHost {
public:
    bool selectSourceFile(KoCvViewSourceChoice& choice) override {
        // Counted before the test for an empty name, so a dialog that opens and chooses nothing is
        // counted too.
        ++asked;
        if (file.empty())
            return false;
        choice.sourceKind = KoDbViewRep::kFile;
        choice.fileName = KoString(file);
        return true;
    }
    int asked = 0;
    std::wstring file;
};

class SourceChoiceWithoutBodies : public SourceChoice {
protected:
    // The dialog is a member of this fixture, so the global pointer to it is cleared before the
    // rest is taken down.
    void TearDown() override {
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        SourceChoice::TearDown();
    }
    DialogHost dialog;
};

TEST_F(SourceChoiceWithoutBodies, PromptsFollowTheVersionTheDialogsAndTheSpace) {
    // One run of the whole source choice. In dialogFile, null installs no host at all, while an
    // empty name installs a dialog that chooses nothing; both end in a cancel, but just the second
    // counts a dialog.
    struct Case {
        const char* name;
        int version;
        std::int16_t filedia;
        int activity; // with LISP, an initdia before the command
        Space space;
        const wchar_t* dialogFile; // null: no dialog host
        std::vector<const wchar_t*> typed;
        Vorn::PromptStatus status;
        std::vector<unsigned> prompts;
        std::vector<unsigned> messages;
        int dialogs;
    };
    const wchar_t* part = L"part.kmodel";
    // The prompt numbers show the path taken: 375 asks for the source, 311 for the file and 519
    // for the layout. With version 0 and FILEDIA 0, Enter at 375 keeps File and the path is typed
    // at 311. Versions 1 and 2 start at 311. On the Model tab 519 follows, and having no answer
    // for it cancels the whole choice.
    const std::vector<Case> cases = {
        {"dialogs allowed: the dialog at once",
         0,
         1,
         0,
         Space::paper,
         L"/models/a.kmodel",
         {},
         Vorn::eNormal,
         {},
         {},
         1},
        {"a dialog that chooses nothing", 0, 1, 0, Space::paper, L"", {}, Vorn::eCancel, {}, {}, 1},
        {"no dialog host", 0, 1, 0, Space::paper, nullptr, {}, Vorn::eCancel, {}, {}, 0},
        {"FILEDIA 0: File by default",
         0,
         0,
         0,
         Space::paper,
         nullptr,
         {L"", part},
         Vorn::eNormal,
         {375, 311},
         {},
         0},
        {"model space has no bodies",
         0,
         0,
         0,
         Space::paper,
         nullptr,
         {L"Model"},
         Vorn::eFailed,
         {375},
         {130},
         0},
        {"~ opens the dialog",
         0,
         0,
         0,
         Space::paper,
         L"/models/b.kmodel",
         {L"File", L"~"},
         Vorn::eNormal,
         {375, 311},
         {},
         1},
        {"version 1: no source prompt",
         1,
         0,
         0,
         Space::paper,
         nullptr,
         {part},
         Vorn::eNormal,
         {311},
         {},
         0},
        {"version 2: no source prompt",
         2,
         0,
         0,
         Space::paper,
         nullptr,
         {part},
         Vorn::eNormal,
         {311},
         {},
         0},
        {"LISP after initdia: the dialog, once asked",
         0,
         0,
         KOED_CMDACTIVE_LISP,
         Space::paper,
         L"/models/c.kmodel",
         {},
         Vorn::eNormal,
         {},
         {},
         1},
        {"the Model tab asks for the layout",
         1,
         0,
         0,
         Space::modelTab,
         nullptr,
         {part, L"Layout1"},
         Vorn::eNormal,
         {311, 519},
         {},
         0},
        {"a cancelled layout",
         1,
         0,
         0,
         Space::modelTab,
         nullptr,
         {part},
         Vorn::eCancel,
         {311, 519},
         {},
         0},
        {"a layout's model-space viewport goes to paper space",
         1,
         0,
         0,
         Space::layoutViewport,
         nullptr,
         {part},
         Vorn::eNormal,
         {311},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        kotest::clearPrintedMessages();
        kotest::setCommandVersion(c.version);
        kotest::setCommandActive(c.activity);
        // Only the LISP row has a nonzero activity, so it alone gets the request that allows its
        // dialog although FILEDIA is 0.
        kotest::setInitDialog(c.activity != 0);
        setVariable(L"FILEDIA", c.filedia);
        // Each row sets its space again, because a successful run may have moved the drawing into
        // a layout.
        enterSpace(c.space);
        dialog.asked = 0;
        dialog.file = c.dialogFile ? c.dialogFile : L"";
        KoCorvaneUtil::setKoVelmirHost(c.dialogFile ? &dialog : nullptr);
        for (const wchar_t* text : c.typed)
            kotest::answer(text);
        KoCvViewSourceChoice chosen;
        chosen.database = mDocument->database();
        EXPECT_EQ(base->selectSource(chosen), c.status);
        // Comparing the full list also proves what was not asked, such as the source prompt when
        // the dialog opens at once.
        EXPECT_EQ(promptIds(), c.prompts);
        EXPECT_EQ(messageIds(), c.messages);
        EXPECT_EQ(dialog.asked, c.dialogs);
        EXPECT_TRUE(kotest::pendingAnswers().empty());
        // A cancelled or failed row promises nothing about the choice or the space, so these are
        // checked after success alone.
        if (c.status == Vorn::eNormal) {
            EXPECT_EQ(chosen.sourceKind, KoDbViewRep::kFile);
            EXPECT_FALSE(chosen.fileName.isEmpty());
            // This matters most for the rows that start on the Model tab or inside a layout's
            // viewport: both must have been switched by the time the choice returns.
            EXPECT_EQ(KoCv::readShortVariable(L"CVPORT"), 1) << "paper space of a layout";
        }
    }
}

} // namespace

// The per-document state: the command stack with its deferred-request
// contexts, activation, the subentity check and the current command's name.

#include "DocStateFixture.h"

#include "editor/ViewEditorFixture.h"
#include "kodb/KoDbFullSubentPath.h"
#include "maintenance/KoCvCommandTracker.h"
#include "requests/KoCvEventsRequestContext.h"
#include "shell/IKoCvViewSubentSelector.h"

#include <optional>
#include <vector>

namespace {

// Checks the state KoCvDocInfo keeps for one document while "SDI" is 0. Commands enter through
// KoCvCommandTracker and are read back from the state as the current command and its request
// context. A context belongs to one stack entry: it is made on demand, out of reach while a nested
// command runs, and deleted with its requests by the matching pop. The last tests attach a
// selector and a view editor to a state and check when it calls them.
class DocInfoTest : public DocStateTest {
protected:
    static KoCvCommandTracker& tracker() { return KoCvCommandTracker::instance(); }
};

TEST_F(DocInfoTest, PushAndPopFollowTheNameRules) {
    // The names in pushed go on the stack in order, popped is then applied once, and topAfter is
    // the name expected on top.
    struct Case {
        const char* name;
        std::vector<const wchar_t*> pushed;
        const wchar_t* popped;
        std::optional<std::wstring> topAfter; // none: the stack is empty
    };
    // A pop looks at the top entry alone, compares case-sensitively and treats null as the empty
    // name. With VIEWBASE and ZOOM pushed, popping VIEWBASE therefore changes nothing and ZOOM
    // stays on top.
    const Case cases[] = {
        {"the same name pops", {L"viewbase"}, L"viewbase", std::nullopt},
        {"the pushed case is kept: another case stays", {L"viewbase"}, L"VIEWBASE", L"viewbase"},
        {"nested: the outer name removes nothing", {L"VIEWBASE", L"ZOOM"}, L"VIEWBASE", L"ZOOM"},
        {"nested: the inner name pops", {L"VIEWBASE", L"ZOOM"}, L"ZOOM", L"VIEWBASE"},
        {"a null push is empty and a null pop matches it", {nullptr}, nullptr, std::nullopt},
        {"an empty pop matches a null push", {nullptr}, L"", std::nullopt},
        {"a name never matches an empty top", {L""}, L"ZOOM", L""},
        {"null never matches a named top", {L"ZOOM"}, nullptr, L"ZOOM"},
        {"an empty stack pops nothing", {}, L"ZOOM", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps names left over from one case off the next one's
        // stack.
        KoApDocument* document = open(L"a.dwg");
        for (const wchar_t* name : c.pushed)
            tracker().pushCommand(name);
        tracker().popCommand(c.popped);

        const wchar_t* top = KoCvDocInfo::getDocInfo(document)->currentCommand();
        // A null pointer means an empty stack, while an entry pushed without a name gives an empty
        // string. The case that pushes "" and pops ZOOM relies on this difference.
        EXPECT_EQ(top != nullptr, c.topAfter.has_value());
        if (top && c.topAfter) {
            EXPECT_EQ(std::wstring(top), *c.topAfter);
        }
        // Closing forgets the commands the tracker still holds for it.
        ASSERT_EQ(koDocManagerPtr()->closeDocument(document), Vorn::eOk);
        EXPECT_TRUE(KoCvDocInfo::msDocInfoMap.empty());
    }
}

TEST_F(DocInfoTest, EachCommandGetsItsOwnContextWhichItsPopDeletes) {
    KoApDocument* document = open(L"a.dwg");
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(document);
    EXPECT_EQ(state->currentReqContext(true), nullptr); // no command runs

    tracker().pushCommand(L"ERASE");
    // Passing false only looks; passing true creates the context on the first call and returns the
    // same one afterwards.
    EXPECT_EQ(state->currentReqContext(false), nullptr);
    KoCvEventsRequestContext* context = state->currentReqContext(true);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(state->currentReqContext(true), context);
    // This comes before the requests are added, because CountedRequest copies the database at the
    // moment it is given its context.
    context->setDatabase(document->database());
    int deleted = 0;
    auto* held = new CountedRequest(deleted);
    held->addRef(); // a count above 1 does not keep it alive
    context->addRequest(held);
    context->addRequest(new CountedRequest(deleted));
    context->addRequest(nullptr);
    // Three calls leave two requests, since the null one is dropped.
    ASSERT_EQ(context->requests().size(), 2u);
    EXPECT_EQ(held->database, document->database());

    tracker().pushCommand(L"ZOOM"); // nested: a context of its own
    EXPECT_EQ(state->currentReqContext(false), nullptr);
    tracker().popCommand(L"ZOOM");
    EXPECT_EQ(state->currentReqContext(false), context);
    EXPECT_EQ(deleted, 0);

    tracker().popCommand(L"ERASE");
    // Both requests are gone, held included although its count was 2, so held must not be used
    // from here on.
    EXPECT_EQ(deleted, 2);
    tracker().pushCommand(L"ERASE");
    // The context went with the popped entry, not with the name: a second ERASE starts without
    // one.
    EXPECT_EQ(state->currentReqContext(false), nullptr);
    tracker().popCommand(L"ERASE");
}

TEST_F(DocInfoTest, TheCurrentCommandNameIsExported) {
    // The old text shows that a successful call overwrites the name even when no command runs.
    KoString name(L"stale");
    EXPECT_EQ(komdiGetCurrentDocumentCommand2(name), Vorn::eNoCurrentDocument);
    open(L"a.dwg");
    // An open document without a command is a success with an empty name; having no document at
    // all is the error above.
    EXPECT_EQ(komdiGetCurrentDocumentCommand2(name), Vorn::eOk);
    EXPECT_EQ(name, KoString(L""));
    tracker().pushCommand(L"ViewBase");
    EXPECT_EQ(komdiGetCurrentDocumentCommand2(name), Vorn::eOk);
    EXPECT_EQ(name, KoString(L"ViewBase"));
    tracker().popCommand(L"ViewBase");
}

// A selector that answers the flag bits a test gives it.
class ScriptedSelector : public IKoCvViewSubentSelector {
public:
    std::uint32_t validateSubentity(const KoDbFullSubentPath&) override { return answer; }
    // The bits are collected with OR, so a later answer adds to the earlier ones instead of
    // replacing them.
    void accumulateFlags(std::uint32_t bits) override { accumulated |= bits; }
    std::uint32_t answer = 0;
    std::uint32_t accumulated = 0;
};

TEST_F(DocInfoTest, TheSelectorJudgesSubentitiesAndCollectsTheirFlags) {
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(open(L"a.dwg"));
    const KoDbFullSubentPath path;
    // Without a selector the subentity is accepted.
    EXPECT_TRUE(state->validateSelectedSubentity(path));
    ScriptedSelector selector;
    state->setSubentSelector(&selector);
    // An answer with a bit set refuses the subentity, and 0 accepts it.
    selector.answer = 2;
    EXPECT_FALSE(state->validateSelectedSubentity(path));
    selector.answer = 0;
    EXPECT_TRUE(state->validateSelectedSubentity(path));
    selector.answer = 8;
    EXPECT_FALSE(state->validateSelectedSubentity(path));
    // The three answers add up to 2 | 0 | 8 = 10, so the flags of refused subentities are passed
    // on as well.
    EXPECT_EQ(selector.accumulated, 10u);
    // The selector is a local object, so it is detached before it goes out of scope; the fixture's
    // teardown still works on the state after that. The view editor in the next test is detached
    // for the same reason.
    state->setSubentSelector(nullptr);
}

// A view editor that counts the activations of its document.
class ActivatedEditor : public TestEditor {
public:
    void documentActivated() override { ++activations; }
    int activations = 0;
};

TEST_F(DocInfoTest, ActivationTellsTheDocumentsViewEditor) {
    KoApDocument* first = open(L"first.dwg");
    KoApDocument* second = open(L"second.dwg");
    ActivatedEditor editor;
    // The editor is attached after both documents are open, so opening them does not count.
    // Activating first then gives 1, and activating second adds nothing because that state has no
    // editor.
    KoCvDocInfo::getDocInfo(first)->setViewEditor(&editor);

    ASSERT_EQ(koDocManagerPtr()->activateDocument(first), Vorn::eOk);
    ASSERT_EQ(koDocManagerPtr()->activateDocument(second), Vorn::eOk);
    EXPECT_EQ(editor.activations, 1);
    // A null document is ignored and reaches no editor.
    KoCvDocInfo::onDocumentActivated(nullptr);
    EXPECT_EQ(editor.activations, 1);
    KoCvDocInfo::getDocInfo(first)->setViewEditor(nullptr);
}

} // namespace

// The scope that silences the command-line echo around VIEWSKETCHCLOSE.

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbGlobals.h"
#include "shell/KoCvMutterState.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class MutterState : public PlatformTest {};

TEST_F(MutterState, SilencesTheCurrentDatabaseAndPutsItsWordBack) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"echo.dwg");
    KoDbGlobals& globals = document->database()->globals();
    // A value other than 0 and 1 shows that the saved word comes back, not a fixed default.
    globals.setMutterState(3);
    {
        KoCvMutterState scope;
        EXPECT_EQ(globals.mutterState(), 0);
        EXPECT_EQ(getDefaultGlobals()->mutterState(), 1) << "only the current globals change";
    }
    EXPECT_EQ(globals.mutterState(), 3);
}

TEST_F(MutterState, WithoutADocumentTheDefaultGlobalsServe) {
    {
        KoCvMutterState scope;
        EXPECT_EQ(getDefaultGlobals()->mutterState(), 0);
    }
    EXPECT_EQ(getDefaultGlobals()->mutterState(), 1);
}

// The scope restores only a word it had to change. It found 0 here, so it leaves the 7 alone at
// the end.
TEST_F(MutterState, AWordThatWasAlreadySilentIsNotWrittenBack) {
    getDefaultGlobals()->setMutterState(0);
    {
        KoCvMutterState scope;
        getDefaultGlobals()->setMutterState(7); // changed by someone else inside the scope
    }
    EXPECT_EQ(getDefaultGlobals()->mutterState(), 7);
}

TEST_F(MutterState, TheSavedWordGoesToTheGlobalsCurrentAtTheEnd) {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* first = documents->openDocument(L"first.dwg");
    // The optional lets the scope end at a chosen point, after another document has become
    // current.
    std::optional<KoCvMutterState> scope;
    scope.emplace();
    KoApDocument* second = documents->openDocument(L"second.dwg");
    second->database()->globals().setMutterState(5);
    // The scope saved 1 from the first document and silenced it to 0. At the end it writes that 1
    // to the second document, now current, over its 5; the first stays at 0.
    scope.reset();
    EXPECT_EQ(first->database()->globals().mutterState(), 0);
    EXPECT_EQ(second->database()->globals().mutterState(), 1);
}

} // namespace

/*
 * Exercises the state the simulated host keeps for its clients: system variables, the file search,
 * open documents with their command queues, and registered menus and idle handlers. Tests change
 * that state through the public functions or the kotest switches, then read it back by another
 * route. Where order matters, recording reactors write into one event log owned by the fixture,
 * and the whole log is compared, so an extra event fails a test as surely as a missing one.
 */
#include "RecordingReactors.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEdUIContext.h"
#include "kocore/KoEditor.h"
#include "kocore/testing.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kodb/testing.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbViewBorder.h"
#include "win/Utf16.h"

#include <filesystem>
#include <fstream>

class SystemVariables : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        koedEditor()->addReactor(&mReactor);
    }
    static std::int16_t shortOf(const wchar_t* name) {
        KoRbValue value;
        EXPECT_EQ(koedGetVar(name, &value), Vorn::eNormal) << win::toUtf8(name);
        EXPECT_EQ(value.type, kRbShort);
        return value.shortValue;
    }
    EventLog mLog;
    // Declared after the log because it is built with a reference to it, and members are
    // initialised in order of declaration.
    RecordingEditorReactor mReactor{mLog};
};

TEST_F(SystemVariables, StartAtTheHostDefaults) {
    const std::pair<const wchar_t*, int> defaults[] = {
        {L"SDI", 0},       {L"CVPORT", 1}, {L"TILEMODE", 0},  {L"VIEWUPDATEAUTO", 1},
        {L"CMDECHO", 1},   {L"EXPERT", 0}, {L"FILEDIA", 1},   {L"VIEWSKETCHMODE", 0},
        {L"ORTHOMODE", 0}, {L"OSMODE", 0}, {L"CMDACTIVE", 0}, {L"viewcreation", 0},
    };
    for (const auto& [name, value] : defaults) {
        EXPECT_EQ(shortOf(name), value) << win::toUtf8(name);
    }
    KoRbValue point;
    // The type alone is checked; the coordinates are left open.
    ASSERT_EQ(koedGetVar(L"LASTPOINT", &point), Vorn::eNormal);
    EXPECT_EQ(point.type, kRbPoint3d);
}

TEST_F(SystemVariables, WritesAreStoredOnceAndAnnounced) {
    KoRbValue off = KoRbValue::ofShort(0);
    EXPECT_EQ(koedSetVar(L"VIEWUPDATEAUTO", &off), Vorn::eNormal);
    EXPECT_EQ(shortOf(L"VIEWUPDATEAUTO"), 0);
    // The variables dictionary is the same store.
    KoRxVariable* sdi = KoRxVariablesDictionary::get()->getVariable(L"SDI");
    // Writing through the dictionary reaches the same value and is announced as well, but with a
    // "*" before the name.
    EXPECT_EQ(sdi->setValue(KoRbValue::ofShort(1), nullptr, nullptr, false), 0);
    EXPECT_EQ(shortOf(L"SDI"), 1);
    KoRbValue wrongType = KoRbValue::ofPoint(1, 2, 3);
    EXPECT_EQ(koedSetVar(L"CMDECHO", &wrongType), Vorn::eError);
    EXPECT_EQ(koedSetVar(L"NOSUCHVAR", &off), Vorn::eError);
    // Four writes and three events are listed besides the reads: a value of the wrong type is
    // announced as failed, whereas an unknown name has nothing to announce.
    EXPECT_EQ(mLog.events(),
              (std::vector<std::string>{"sysVarChanged VIEWUPDATEAUTO ok", "sysVarChanged *SDI ok",
                                        "sysVarChanged CMDECHO failed"}));
}

TEST_F(SystemVariables, UnreadableVariableAnswersAnErrorUntilReset) {
    kotest::setVariableUnreadable(L"VIEWUPDATEAUTO", true);
    KoRbValue value;
    EXPECT_EQ(koedGetVar(L"VIEWUPDATEAUTO", &value), Vorn::eError);
    // The reset also lifts the mark that made the variable unreadable.
    kotest::resetKodb();
    EXPECT_EQ(koedGetVar(L"VIEWUPDATEAUTO", &value), Vorn::eNormal);
}

TEST_F(SystemVariables, CommandActivityWordIsTheHostsToSet) {
    kotest::setCommandActive(KOED_CMDACTIVE_LISP | KOED_CMDACTIVE_COMMAND);
    // The two flags combine to 33, and the function and the CMDACTIVE variable must agree on it.
    EXPECT_EQ(koedCommandActive(), 33);
    EXPECT_EQ(shortOf(L"CMDACTIVE"), 33);
}

class FindFile : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mFolder = std::filesystem::temp_directory_path() / "kocore-findfile";
        std::filesystem::create_directories(mFolder);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any search.
        std::ofstream(mFolder / "KoVelmirOE.zmx") << "x";
        // The first folder does not exist, so the search has to pass over it and go on to the
        // second.
        kotest::setSearchFolders({L"/nonexistent", win::fromUtf8(mFolder.string())});
        mExpected = win::fromUtf8((mFolder / "KoVelmirOE.zmx").string());
    }
    void TearDown() override {
        std::filesystem::remove_all(mFolder);
        PlatformTest::TearDown();
    }
    std::filesystem::path mFolder;
    std::wstring mExpected;
};

TEST_F(FindFile, AnswersThePathOrWhyNot) {
    wchar_t result[260];
    EXPECT_EQ(koedFindFile(L"KoVelmirOE.zmx", result, 260), Vorn::eNormal);
    EXPECT_EQ(std::wstring(result), mExpected);
    EXPECT_EQ(koedFindFile(L"Missing.zmx", result, 260), Vorn::eError);
    // The path must fit with its terminating zero.
    std::vector<wchar_t> exact(mExpected.size() + 1);
    EXPECT_EQ(koedFindFile(L"KoVelmirOE.zmx", exact.data(), exact.size()), Vorn::eNormal);
    // One character short leaves no room for the terminating zero. The buffer still held the full
    // path from the call before, so the empty string shows that a failed call clears it and leaves
    // no partial path.
    EXPECT_EQ(koedFindFile(L"KoVelmirOE.zmx", exact.data(), exact.size() - 1), Vorn::eTruncated);
    EXPECT_EQ(exact[0], L'\0');
}

class DocumentManager : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        koedEditor()->addReactor(&mEditorReactor);
        documents->addReactor(&mDocReactor);
    }
    // Fetched while the fixture is being built, before SetUp runs, so the manager has to stay the
    // same object through the base class's set-up.
    KoApDocManager* documents = koDocManagerPtr();
    // Both reactors share this log, which is what makes the order between editor events and
    // document events visible.
    EventLog mLog;
    RecordingEditorReactor mEditorReactor{mLog};
    RecordingDocReactor mDocReactor{mLog};
};

TEST_F(DocumentManager, OpenAndCloseFireInTheHostsOrder) {
    KoApDocument* a = documents->openDocument(L"a.dwg");
    KoApDocument* b = documents->openDocument(L"b.dwg");
    EXPECT_EQ(documents->curDocument(), b);
    EXPECT_EQ(documents->document(a->database()), a);
    EXPECT_EQ(documents->closeDocument(b), Vorn::eOk);
    EXPECT_EQ(documents->curDocument(), a);
    // A second close finds no such document and adds no event to the list below. In that list the
    // closed document is announced before its database, and the remaining document is activated
    // last.
    EXPECT_EQ(documents->closeDocument(b), Vorn::eNoDocument);
    EXPECT_EQ(mLog.events(),
              (std::vector<std::string>{"dwgFileOpened a.dwg", "documentCreated a.dwg",
                                        "documentActivated a.dwg", "dwgFileOpened b.dwg",
                                        "documentCreated b.dwg", "documentActivated b.dwg",
                                        "documentToBeDestroyed b.dwg", "databaseToBeDestroyed",
                                        "documentActivated a.dwg"}));
}

TEST_F(DocumentManager, TheCurrentDocumentsDatabaseIsTheWorkingDatabase) {
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    KoApDocument* a = documents->openDocument(L"a.dwg");
    EXPECT_EQ(services->workingDatabase(), a->database());
    KoApDocument* b = documents->openDocument(L"b.dwg");
    EXPECT_EQ(services->workingDatabase(), b->database());
    EXPECT_EQ(documents->activateDocument(a), Vorn::eOk);
    EXPECT_EQ(services->workingDatabase(), a->database());
    // Closing the current document makes the remaining one current and the working database
    // follows; after the last close there is none.
    EXPECT_EQ(documents->closeDocument(a), Vorn::eOk);
    EXPECT_EQ(services->workingDatabase(), b->database());
    EXPECT_EQ(documents->closeDocument(b), Vorn::eOk);
    EXPECT_EQ(services->workingDatabase(), nullptr);
}

TEST_F(DocumentManager, QueuesCommandStringsPerDocumentWithTheirFlags) {
    KoApDocument* a = documents->openDocument(L"a.dwg");
    KoApDocument* b = documents->openDocument(L"b.dwg");
    // Document b is current at this point, yet the string goes to the queue of a, the document
    // named in the call. It stays there as text with its flags and is not run.
    EXPECT_EQ(documents->sendStringToExecute(a, L"_.VIEWEDIT ", true, false, true), Vorn::eOk);
    EXPECT_EQ(documents->sendStringToExecute(nullptr, L"_P\n"), Vorn::eNoDocument);
    ASSERT_EQ(a->commandQueue().size(), 1u);
    EXPECT_TRUE(b->commandQueue().empty());
    const auto& sent = a->commandQueue().front();
    EXPECT_EQ(sent.text, L"_.VIEWEDIT ");
    EXPECT_TRUE(sent.activate && !sent.finishInactive && sent.echo);
}

TEST_F(DocumentManager, CanBeMissing) {
    kotest::setDocManagerMissing(true);
    EXPECT_EQ(koDocManagerPtr(), nullptr);
}

namespace {
// The registration tests need the address of a menu, not its behaviour, so both overrides do
// nothing.
class Menu : public KoEdUIContext {
public:
    HMENU* getMenuContext(const KoRxClass*, const KoDbObjectIdArray&) override { return nullptr; }
    void onCommand(UINT) override {}
};
// The idle handler is a plain function without an object to keep state in, so it counts here. The
// test sets the count back to 0 first.
int gIdleRuns = 0;
void idleHandler() {
    ++gIdleRuns;
}
} // namespace

using MenusAndIdle = PlatformTest;

// The address of appId serves as the owner's identity. An object menu is registered for a class
// and removed with the same pair of class and menu.
TEST_F(MenusAndIdle, RegistrationsAreKeptOnceAndRemoved) {
    Menu sketch;
    Menu border;
    int appId = 0;
    EXPECT_TRUE(koedAddDefaultContextMenu(&sketch, &appId, L"Sketch"));
    EXPECT_FALSE(koedAddDefaultContextMenu(&sketch, &appId, L"Sketch"));
    EXPECT_TRUE(koedAddObjectContextMenu(KoDbViewBorder::desc(), &border, &appId));
    ASSERT_EQ(kotest::objectContextMenus().size(), 1u);
    EXPECT_EQ(kotest::objectContextMenus()[0].appId, &appId);
    EXPECT_TRUE(koedRemoveObjectContextMenu(KoDbViewBorder::desc(), &border));
    EXPECT_FALSE(koedRemoveObjectContextMenu(KoDbViewBorder::desc(), &border));
    EXPECT_TRUE(koedRemoveDefaultContextMenu(&sketch));
    EXPECT_TRUE(kotest::defaultContextMenus().empty());

    gIdleRuns = 0;
    EXPECT_TRUE(koedRegisterOnIdleWinMsg(idleHandler));
    EXPECT_FALSE(koedRegisterOnIdleWinMsg(idleHandler));
    kotest::runIdle();
    EXPECT_EQ(gIdleRuns, 1);
    EXPECT_TRUE(koedRemoveOnIdleWinMsg(idleHandler));
    // The count stays at 1, which shows that the removed handler is no longer called.
    kotest::runIdle();
    EXPECT_EQ(gIdleRuns, 1);
}

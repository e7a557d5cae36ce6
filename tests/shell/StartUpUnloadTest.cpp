// Start-up and unload of the module as sequences against the stand-in host.

#include "ModuleEntryFixture.h"

#include <type_traits>

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandStack.h"
#include "kocore/KoEditor.h"
#include "kocore/KoRxDictionary.h"
#include "kocore/KoRxDynamicLinker.h"
#include "kocore/testing.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbReactors.h"
#include "kopal/testing.h"
#include "kout/KoRxClass.h"
#include "kout/testing.h"
#include "maintenance/KoCvBdrReactor.h"
#include "maintenance/KoCvDocManagerReactor.h"
#include "maintenance/KoCvLayoutManagerReactor.h"
#include "maintenance/KoViewSketchContext.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/ICorvaneDVReactorInstance.h"
#include "shell/KoCorvaneDVReactorInstanceProvider.h"
#include "shell/KoCorvaneUIServiceImpl.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvDoubleClickEditPE.h"
#include "shell/KoCvVelmirServiceImpl.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"
#include "velmirobj/KoDbViewBorder.h"
#include "win/testing.h"

namespace {

// expectStarted expects Registrations::classes to be 6, the length of this list, so a name added
// here also needs a new count there.
constexpr const wchar_t* kModuleClasses[] = {
    L"KoCvBdrReactor",        L"KoCvLayoutManagerReactor", L"KoCvDocManagerReactor",
    L"KoCvDoubleClickEditPE", L"KoCorvaneSketchDBReactor", L"KoCorvaneConstructionOverrule"};

bool hasService(const wchar_t* name) {
    return korxServiceDictionary()->has(name);
}

// type_identity_t keeps the second parameter out of template deduction: T comes from the vector
// alone, and a pointer to a derived reactor converts to the vector's base type. Without it, a
// vector of base pointers and a derived pointer would deduce two different T and fail to compile.
template <typename T>
bool contains(const std::vector<T*>& items, std::type_identity_t<const T*> item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

KoCvBdrReactor* registeredReactor() {
    return KoCorvaneDVReactorInstanceProvider::getInstance().editorReactor();
}

// What start-up registers, as the host sees it.
struct Registrations {
    // The default member initialisers run the queries, so constructing a Registrations takes a
    // snapshot of that moment. A stored one does not follow later changes, which is what lets
    // ForeignReactor keep the state seen inside its hooks.
    bool commands = koedCommandStack()->lookupGlobalCmd(L"VIEWBASE") != nullptr;
    bool marker = hasService(L"VORN_CORVANE");
    // The cast checks the type of the object behind the name, so a null entry or another class's
    // service gives false, not just a missing name.
    bool velmirService =
        dynamic_cast<KoCvVelmirServiceImpl*>(korxServiceDictionary()->at(L"KOVELMIRSERVICE"));
    bool uiService =
        dynamic_cast<KoCorvaneUIServiceImpl*>(korxServiceDictionary()->at(L"KOCORVANEUI"));
    // Counts how many of the listed names resolve at this moment. A value between 0 and 6 marks a
    // point part way through start-up or unload: both foreign hooks see 1.
    int classes = static_cast<int>(
        std::count_if(std::begin(kModuleClasses), std::end(kModuleClasses),
                      [](const wchar_t* name) { return korxFindKoRxClass(name) != nullptr; }));
    // True for any reactor in the list, whoever put it there; the tests that care which one it is
    // look for registeredReactor() or the foreign reactor themselves.
    bool editorReactor = !koedEditor()->reactors().empty();
    bool eventReactor = KoCorvaneEventReactorMgr::corvaneEventReactor() != nullptr;
    bool layoutReactor =
        contains(kodbLayoutManager()->reactors(), &KoCvLayoutManagerReactor::instance());
    bool documentReactor =
        contains(koDocManagerPtr()->reactors(), &KoCvDocManagerReactor::instance());
    // Compares addresses, so a different extension object under the same key would count as not
    // registered.
    bool doubleClick = KoDbViewBorder::desc()->getX(KoDbDoubleClickEdit::desc()) ==
                       &KoCvDoubleClickEditPE::instance();
    std::size_t defaultMenus = kotest::defaultContextMenus().size();
    std::size_t objectMenus = kotest::objectContextMenus().size();
    int idleHandlers = kotest::idleHandlerCount();
    bool unloadAllowed = KoCorvaneObjUtil::allowUnload();
};

// The idle handler count is a parameter because it depends on the mode taken at load: 1 with
// updates on idle, 0 once mIsUpdateOnIdle is false.
void expectStarted(const Registrations& r, int idleHandlers) {
    EXPECT_TRUE(r.commands);
    EXPECT_TRUE(r.marker);
    EXPECT_TRUE(r.velmirService);
    EXPECT_TRUE(r.uiService);
    EXPECT_EQ(r.classes, 6);
    EXPECT_TRUE(r.editorReactor);
    EXPECT_TRUE(r.eventReactor);
    EXPECT_TRUE(r.layoutReactor);
    EXPECT_TRUE(r.documentReactor);
    EXPECT_TRUE(r.doubleClick);
    EXPECT_EQ(r.defaultMenus, 1u);
    EXPECT_EQ(r.objectMenus, 2u);
    EXPECT_EQ(r.idleHandlers, idleHandlers);
    EXPECT_FALSE(r.unloadAllowed);
}

void expectUnloaded(const Registrations& r) {
    EXPECT_FALSE(r.commands);
    EXPECT_FALSE(r.marker);
    EXPECT_FALSE(r.velmirService);
    // Asks for the name itself instead of r.uiService, which would also be false if an object of
    // some other class were left under it.
    EXPECT_FALSE(hasService(L"KOCORVANEUI"));
    EXPECT_EQ(r.classes, 0);
    EXPECT_FALSE(r.editorReactor);
    EXPECT_FALSE(r.eventReactor);
    EXPECT_FALSE(r.layoutReactor);
    EXPECT_FALSE(r.documentReactor);
    EXPECT_FALSE(r.doubleClick);
    EXPECT_EQ(r.defaultMenus, 0u);
    EXPECT_EQ(r.objectMenus, 0u);
    EXPECT_EQ(r.idleHandlers, 0);
    EXPECT_TRUE(r.unloadAllowed);
}

// A reactor instance that another module registers in cloud-model mode; its
// hooks record what the host holds at the moment start-up and unload call them.
class ForeignReactor : public KoCvBdrReactor {
public:
    // emplace_back() default-constructs the snapshot in place, so the queries run inside the hook.
    // The vector's size then tells how many times the hook was called.
    void onModuleLoad() override { atLoad.emplace_back(); }
    void onModuleUnload() override { atUnload.emplace_back(); }
    std::vector<Registrations> atLoad;
    std::vector<Registrations> atUnload;
};

// Holds the reactor by value, so the pointer it hands out stays valid as long as the instance
// does, and tests can compare it with &foreign.reactor.
class ForeignInstance : public ICorvaneDVReactorInstance {
public:
    KoCvBdrReactor* editorReactor() override { return &reactor; }
    ForeignReactor reactor;
};

} // namespace

TEST_F(ModuleEntryTest, DesktopStartRegistersEverythingAndUnloadRemovesItAll) {
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    expectStarted(Registrations(), 1);
    EXPECT_TRUE(contains(koedEditor()->reactors(), registeredReactor()));
    // One reactor object serves both as the editor reactor and as the event reactor, so the two
    // pointers have to match.
    EXPECT_EQ(KoCorvaneEventReactorMgr::corvaneEventReactor(), registeredReactor());
    EXPECT_EQ(kotest::defaultContextMenus()[0].context, &KoViewSketchContext::instance());
    EXPECT_EQ(kotest::defaultContextMenus()[0].name, L"[685]");
    // The id is compared by address: the menu has to carry the very mAppId object of the fixture,
    // not an equal one.
    EXPECT_EQ(kotest::defaultContextMenus()[0].appId, &mAppId);
    EXPECT_EQ(korxDynamicLinker()->calls().size(), 2u);
    EXPECT_EQ(korxFindKoRxClass(L"KoCvBdrReactor")->myParent(), KoEditorReactor::desc());

    ASSERT_EQ(unload(), 0);
    expectUnloaded(Registrations());
}

// One attach covers both starts. Whatever unload deletes has to be created again by the second
// start, not reused through an old pointer.
TEST_F(ModuleEntryTest, SecondStartAfterUnloadRegistersEverythingAgain) {
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(unload(), 0);
    ASSERT_EQ(start(), 0);
    // A live UI service of ours again (the first one was deleted at unload).
    expectStarted(Registrations(), 1);
    ASSERT_EQ(unload(), 0);
    expectUnloaded(Registrations());
}

TEST_F(ModuleEntryTest, CloudStartUsesTheForeignReactorInTheStepOrder) {
    kotest::setMerrowDoc(true);
    KoCvDocInfo::mIsUpdateOnIdle = false; // as taken at a load in cloud-model mode
    static ForeignInstance foreign;       // outlives the test's unload in the tear-down
    // Has to come before start(), which picks up the registered instance and calls onModuleLoad on
    // its reactor.
    KoCorvaneDVReactorInstanceProvider::getInstance().registerReactorInstance(&foreign);
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);

    // onModuleLoad comes after the reactor class and before the other classes.
    ASSERT_EQ(foreign.reactor.atLoad.size(), 1u);
    const Registrations& load = foreign.reactor.atLoad[0];
    EXPECT_TRUE(load.commands);
    EXPECT_TRUE(load.marker);
    // The one class is the reactor's own, KoCvBdrReactor; the other five are still to come.
    EXPECT_EQ(load.classes, 1);
    EXPECT_FALSE(load.editorReactor);
    EXPECT_FALSE(load.velmirService);

    // Zero idle handlers, because mIsUpdateOnIdle was cleared before the start.
    expectStarted(Registrations(), 0);
    EXPECT_EQ(registeredReactor(), &foreign.reactor);
    EXPECT_TRUE(contains(koedEditor()->reactors(), &foreign.reactor));

    ASSERT_EQ(unload(), 0);
    // onModuleUnload comes after the other classes went and before the
    // reactor class, the unload permission, the marker and the commands.
    ASSERT_EQ(foreign.reactor.atUnload.size(), 1u);
    const Registrations& gone = foreign.reactor.atUnload[0];
    // Unload runs in the opposite direction, so the count is back to 1 here: five classes are gone
    // and the reactor's class is still registered while its hook runs.
    EXPECT_EQ(gone.classes, 1);
    EXPECT_FALSE(gone.uiService);
    EXPECT_FALSE(gone.velmirService);
    EXPECT_FALSE(gone.editorReactor);
    EXPECT_EQ(gone.objectMenus, 0u);
    EXPECT_FALSE(gone.unloadAllowed);
    EXPECT_TRUE(gone.marker);
    EXPECT_TRUE(gone.commands);
    expectUnloaded(Registrations());
}

TEST_F(ModuleEntryTest, IdleHandlerFollowsTheModeTakenAtLoadNotTheCurrentOne) {
    // Only the stored flag is changed and cloud-model mode is not switched on, so a start that
    // asked for the current mode would install a handler and give 1.
    KoCvDocInfo::mIsUpdateOnIdle = false; // loaded in cloud-model mode, now desktop
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(kotest::idleHandlerCount(), 0);
}

TEST_F(ModuleEntryTest, UnloadIsRefusedWhileAServerDrawingIsOpen) {
    // Loaded in desktop mode (idle handler), the in-process back end now current.
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    kotest::setMerrowDoc(true);
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    // With true as the second argument a wrapper is made for the database; in server mode this is
    // what holds the unload back.
    ASSERT_NE(KoCvBrkAppMgr::instance().bdrWrapper(document->database(), true, false), nullptr);

    // The refusal has to be decided before anything is taken down: after the answer 3 the full set
    // of registrations, idle handler included, is still in place. Once the wrapper is destroyed
    // the same call answers 0.
    EXPECT_EQ(unload(), 3);
    expectStarted(Registrations(), 1);

    KoCvBrkAppMgr::instance().destroyBdrWrapper(document->database());
    EXPECT_EQ(unload(), 0);
    expectUnloaded(Registrations());
}

TEST_F(ModuleEntryTest, UnloadDestroysTheWrapperOfEveryOpenDocument) {
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    KoCvBrkAppMgr& manager = KoCvBrkAppMgr::instance();
    ASSERT_NE(manager.bdrWrapper(document->database(), true, false), nullptr);
    // A desktop wrapper without a server document does not hold the unload.
    ASSERT_EQ(unload(), 0);
    // Passing false looks the wrapper up without making one, so null shows that the unload removed
    // it although the document is still open.
    EXPECT_EQ(manager.bdrWrapper(document->database(), false, false), nullptr);
}

TEST_F(ModuleEntryTest, StartDuringLispPushesThePseudoCommandUntilLispEnds) {
    // Opened before the start, so that start-up finds a document whose command stack can take the
    // pseudo-command.
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    // With 32 as the active-command value start-up takes the Lisp path; the next test uses 4,
    // which does not.
    kotest::setCommandActive(32);
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    KoCvBdrReactor* reactor = registeredReactor();
    ASSERT_NE(reactor, nullptr);
    EXPECT_TRUE(reactor->mLispCommandPending);
    EXPECT_STREQ(KoCvDocInfo::getDocInfo(document)->currentCommand(), L"()");

    // Ends the pending state and takes "()" off again, which leaves the document with no current
    // command.
    reactor->lispEnded();
    EXPECT_FALSE(reactor->mLispCommandPending);
    EXPECT_EQ(KoCvDocInfo::getDocInfo(document)->currentCommand(), nullptr);
}

TEST_F(ModuleEntryTest, StartOutsideLispPushesNothing) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    kotest::setCommandActive(4);
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    EXPECT_FALSE(registeredReactor()->mLispCommandPending);
    EXPECT_EQ(KoCvDocInfo::getDocInfo(document)->currentCommand(), nullptr);
}

TEST_F(ModuleEntryTest, MissingResourceLibraryFailsTheAttachWithTheFatalMessage) {
    // The file is there but its content is not a valid resource line, and the attach reports that
    // with the message for a library that could not be loaded.
    writeResourceLibrary("not a resource line\n");
    EXPECT_EQ(attach(), FALSE);
    ASSERT_EQ(kotest::messageBoxes().size(), 1u);
    const auto& box = kotest::messageBoxes()[0];
    // rfind with position 0 can match at the very start alone, so this is a prefix test. The
    // suffix below is 20 characters long, counting the line break as one, and the text between the
    // two is left unchecked.
    EXPECT_EQ(box.text.rfind(L"FATAL ERROR: Unable to load file 'KoVelmirRes.dll'. ", 0), 0u);
    EXPECT_EQ(box.text.substr(box.text.size() - 20), L".\nPress OK to abort.");
    EXPECT_EQ(box.type, 16u);
    EXPECT_EQ(app().resourceHandle(), nullptr);
}

TEST_F(ModuleEntryTest, EntryMessagesOtherThanStartAndUnloadAnswerZeroAndChangeNothing) {
    ASSERT_EQ(attach(), TRUE);
    // The start and unload messages are left out of this list. As the module is attached but not
    // started, the unloaded state is the unchanged one.
    for (std::uint32_t message : {0u, 3u, 10u, 18u, 19u, 20u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(korxEntryPoint(message, &mAppId), 0);
    }
    expectUnloaded(Registrations());
}

// Another module holds one of the module's class names: the real host would
// abort the process with "Class mismatch"; here the start fails, is reported
// and leaves nothing registered, and the host goes on.
TEST_F(ModuleEntryTest, ClassMismatchFailsTheStartAndLeavesNothingRegistered) {
    // Registered before the start, so the name is already taken when the module reaches its own
    // KoCvDocManagerReactor.
    KoRxClass* foreign = newKoRxClass(L"KoCvDocManagerReactor", L"KoRxObject");
    ASSERT_EQ(attach(), TRUE);

    EXPECT_NE(start(), 0);
    ASSERT_EQ(kotest::messageBoxes().size(), 1u);
    EXPECT_NE(kotest::messageBoxes()[0].text.find(L"Class mismatch"), std::wstring::npos);
    EXPECT_NE(kotest::messageBoxes()[0].text.find(L"KoCvDocManagerReactor"), std::wstring::npos);
    // Clearing up after the failed start must leave the other module's class alone: the same
    // object still answers to the name.
    EXPECT_EQ(korxFindKoRxClass(L"KoCvDocManagerReactor"), foreign);
    // The reactor class is registered ahead of the other classes, so finding it absent shows that
    // the failed start took back what it had already done.
    EXPECT_EQ(korxFindKoRxClass(L"KoCvBdrReactor"), nullptr);
    EXPECT_EQ(korxFindKoRxClass(L"KoCvLayoutManagerReactor"), nullptr);
    EXPECT_FALSE(hasService(L"KOCORVANEUI"));
    EXPECT_FALSE(hasService(L"VORN_CORVANE"));
    EXPECT_TRUE(koedCommandStack()->commands().empty());

    // With the name free again a new start succeeds without a second attach, so the failed one
    // left nothing that blocks it.
    deleteKoRxClass(foreign);
    EXPECT_EQ(start(), 0);
    expectStarted(Registrations(), 1);
}

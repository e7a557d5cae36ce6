/*
 * Starts and stops the module inside the host. Attaching the library loads its resource DLL; the
 * host's init message then registers commands and runtime classes, and only when these are in
 * place adds reactors, services, menus and the idle callback. Unloading takes these away again and
 * is refused while a Corvane document is open. A failed start and a normal unload both end in
 * removeRegistrations, which therefore has to cope with a start that got only part of the way.
 */
#include "shell/KoVelmirZmxApp.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEditor.h"
#include "kocore/KoRxDictionary.h"
#include "kocore/KoRxService.h"
#include "kodb/KoDbLayoutManager.h"
#include "kopal/KoPal.h"
#include "kout/KoRxClass.h"
#include "kout/KoUt.h"
#include "kout/KoUtResource.h"
#include "maintenance/KoCvBdrReactor.h"
#include "maintenance/KoCvCommandTracker.h"
#include "maintenance/KoCvDocManagerReactor.h"
#include "maintenance/KoCvLayoutManagerReactor.h"
#include "maintenance/KoCvViewBorderUiContext.h"
#include "maintenance/KoSymbolObjectContext.h"
#include "maintenance/KoViewSketchContext.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCorvaneDVReactorInstanceProvider.h"
#include "shell/KoCorvaneUIServiceImpl.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvDoubleClickEditPE.h"
#include "shell/KoCvTransmittalHook.h"
#include "shell/KoCvVelmirServiceImpl.h"
#include "shell/KoVelmirRuntimeClasses.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewSymbol.h"
#include "win/Library.h"
#include "win/MessageBox.h"
#include "win/Utf16.h"

#include <filesystem>
#include <string>

namespace {

constexpr int kStartFailed = Vorn::eGeneralFailure;
constexpr const wchar_t* kSiblingModule = L"KoVelmirOE.zmx";
// The host's path buffer: 259 characters and the terminating zero.
constexpr std::size_t kMaxPath = 260;
constexpr UINT kDefaultMenuNameId = 685;

KoCvBdrReactor* providerReactor() {
    return KoCorvaneDVReactorInstanceProvider::getInstance().editorReactor();
}

// The object under "KoEditor", when it is the host's editor.
KoEditor* hostEditor() {
    KoRxObject* editor = korxSysRegistry()->at(KORX_EDITOR);
    return editor && editor->isKindOf(KoEditor::desc()) ? static_cast<KoEditor*>(editor) : nullptr;
}

// The dictionary hands back the object it held, and deleting it is then up to this function.
void deleteService(const wchar_t* name) {
    delete korxServiceDictionary()->remove(name);
}

} // namespace

KoVelmirZmxApp& KoVelmirZmxApp::instance() {
    static KoVelmirZmxApp app;
    return app;
}

KoVelmirZmxApp::~KoVelmirZmxApp() {
    deleteResourceInstance(mResourceInstance);
}

// A file of the module's own folder by its full path, so that no search
// finds a file of that name somewhere else first; empty when the module's own
// path is not known.
std::wstring KoVelmirZmxApp::besideModule(const wchar_t* fileName) const {
    wchar_t path[kMaxPath] = {};
    // With a null handle GetModuleFileNameW would answer with the path of the host's executable,
    // so the length is left at 0 instead.
    const DWORD length = mModule ? GetModuleFileNameW(mModule, path, kMaxPath) : 0;
    // A path that does not fit is cut off and reported with the full buffer size, 260. The test
    // turns away 259 as well, so the longest path accepted has 258 characters.
    if (length == 0 || length >= kMaxPath - 1)
        return {};
    const std::wstring own(path, length);
    const std::size_t folderEnd = own.find_last_of(L"/\\");
    if (folderEnd == std::wstring::npos)
        return {};
    // The separator is kept: for D:\Apps\Main.zmx it is at index 7, and the first 8 characters,
    // D:\Apps\, go before the file name.
    return own.substr(0, folderEnd + 1) + fileName;
}

BOOL KoVelmirZmxApp::onProcessAttach(HINSTANCE module) {
    // The module has no use for thread start and end notices, and this spares the process those
    // calls.
    DisableThreadLibraryCalls(module);
    // Has to be set before besideModule is called, which returns an empty path without it.
    mModule = module;
    const std::wstring resources = besideModule(resourceDllName());
    mResources = resources.empty() ? nullptr : KoUtResource::loadDll(resources.c_str(), 0, 0);
    // No load was tried in this case, so the last error would be left over from something else;
    // setting it gives the message below a fitting text.
    if (resources.empty())
        SetLastError(ERROR_MOD_NOT_FOUND);
    if (mResources)
        return TRUE;
    KoString text =
        KoString::format(L"FATAL ERROR: Unable to load file '%s'. %s.\nPress OK to abort.",
                         resourceDllName(), KoUt::GetSystemErrorMessage().kwsz());
    MessageBoxW(nullptr, text.kwsz(), nullptr, MB_ICONSTOP);
    return FALSE;
}

BOOL KoVelmirZmxApp::onProcessDetach() {
    // May be null: Windows also sends the detach notice after an attach that returned FALSE.
    if (mResources)
        KoUtResource::freeDll(mResources);
    mResources = nullptr;
    mModule = nullptr;
    return TRUE;
}

int KoVelmirZmxApp::onInitAppMsg(void* appId) {
    const int status = initializeFramework(appId);
    korxRegisterService(L"VORN_CORVANE");
    loadSiblingModule();
    // This class goes first, on its own, because onModuleLoad below runs only once it is
    // registered.
    if (!KoVelmirRuntimeClasses::registerClass(KoVelmirRuntimeClasses::kBdrReactor)) {
        removeRegistrations();
        return kStartFailed;
    }
    if (koIsMerrowDoc()) {
        if (KoCvBdrReactor* reactor = providerReactor())
            reactor->onModuleLoad();
    }
    // When one of these fails, the earlier ones are already registered. removeRegistrations
    // deletes those and passes over the classes whose descriptor is null.
    for (auto cls :
         {KoVelmirRuntimeClasses::kLayoutManagerReactor, KoVelmirRuntimeClasses::kDocManagerReactor,
          KoVelmirRuntimeClasses::kDoubleClickEditPE, KoVelmirRuntimeClasses::kSketchDBReactor,
          KoVelmirRuntimeClasses::kConstructionOverrule}) {
        if (!KoVelmirRuntimeClasses::registerClass(cls)) {
            removeRegistrations();
            return kStartFailed;
        }
    }
    // Follows the last registration, so that the hierarchy built includes all the new classes.
    korxBuildClassHierarchy();
    // Has to come before addModuleReactors, which asks the provider for the reactor.
    if (!koIsMerrowDoc())
        KoCorvaneDVReactorInstanceProvider::getInstance().registerReactorInstance(
            &mReactorInstance);
    KoCvTransmittalHook::instance().registerTransmittalHandler();
    addModuleReactors();
    if (!mVelmirService) {
        mVelmirService = new KoCvVelmirServiceImpl;
        korxServiceDictionary()->atPut(L"KOVELMIRSERVICE", mVelmirService);
    }
    // Takes the place of the framework's placeholder, which is the remover's to free.
    mUiService = new KoCorvaneUIServiceImpl;
    delete korxServiceDictionary()->remove(serviceName());
    korxServiceDictionary()->atPut(serviceName(), mUiService);
    KoCvBrkAppMgr::instance().initialize(); // a failure stays in the error list
    // Attaches the double-click editor to the border class; onUnloadAppMsg detaches it with delX.
    KoDbViewBorder::desc()->addX(KoDbDoubleClickEdit::desc(), &KoCvDoubleClickEditPE::instance());
    KoCvDocInfo::onLoadModule();
    // Stays off until removeRegistrations turns it on again.
    KoCorvaneObjUtil::setAllowUnload(false);
    // When the module is loaded from within a LISP expression, the reactor was added too late to
    // see that expression start. The entry is pushed by hand and the flag set, so that the command
    // stack and the reactor agree that one is running.
    if (koedCommandActive() & KOED_CMDACTIVE_LISP) {
        if (KoCvBdrReactor* reactor = providerReactor()) {
            KoCvCommandTracker::instance().pushCommand(L"()");
            reactor->mLispCommandPending = true;
        }
    }
    addContextMenus(appId);
    // onUnloadAppMsg tests the same flag before it removes the callback, so the flag must not
    // change in between.
    if (KoCvDocInfo::isUpdateOnIdle())
        koedRegisterOnIdleWinMsg(&onIdleUpdateViewGlyphs);
    return status;
}

int KoVelmirZmxApp::onUnloadAppMsg(void* /*appId*/) {
    // Checked before anything is undone, so a refused unload leaves the module fully working.
    if (KoCvBrkAppMgr::instance().hasCorvaneDocumentOpened(nullptr))
        return Vorn::eRefused;
    if (KoCvDocInfo::isUpdateOnIdle())
        koedRemoveOnIdleWinMsg(&onIdleUpdateViewGlyphs);
    removeContextMenus();
    KoDbViewBorder::desc()->delX(KoDbDoubleClickEdit::desc());
    KoCvBrkAppMgr::instance().uninitialize(); // a failure stays in the error list
    if (mVelmirService) {
        korxServiceDictionary()->remove(L"KOVELMIRSERVICE");
        delete mVelmirService;
        mVelmirService = nullptr;
    }
    // Taken out of the dictionary before it is deleted. When uninitializeFramework runs later, it
    // no longer finds this service registered and does not delete it a second time.
    korxServiceDictionary()->remove(serviceName());
    delete mUiService;
    mUiService = nullptr;
    // The reactors are detached before removeRegistrations deletes their runtime classes.
    removeModuleReactors();
    KoCvTransmittalHook::instance().removeTransmittalHandler();
    removeRegistrations();
    return 0;
}

int KoVelmirZmxApp::initializeFramework(void* appId) {
    // Loaded at most once, and before addCommands, which takes its resources from it.
    if (!mResourceInstance && resourceDllName()) {
        const std::wstring resources = besideModule(resourceDllName());
        if (!resources.empty())
            mResourceInstance = makeResourceInstance(resources.c_str());
    }
    if (supportsMultipleDocuments())
        tellDynamicLinker(KoRxAppCapability::multipleDocuments, appId);
    if (supportsUnloading())
        tellDynamicLinker(KoRxAppCapability::unloading, appId);
    // A service already registered under this name is left alone.
    if (serviceName() && !korxServiceIsRegistered(serviceName()))
        registerPlaceholderService(serviceName());
    // Without a resource instance the commands are still added, with the empty one in its place.
    addCommands(commandTable(),
                mResourceInstance ? *mResourceInstance : KoRxResourceInstance::empty());
    return 0;
}

void KoVelmirZmxApp::uninitializeFramework() {
    removeCommands(commandTable());
    // After a failed start the placeholder is normally still registered, and it is freed here.
    if (korxServiceIsRegistered(serviceName())) {
        KoRxObject* service = korxServiceDictionary()->remove(serviceName());
        // Clears the member when it points to the object about to be deleted, so that it is not
        // left dangling.
        if (service == mUiService)
            mUiService = nullptr;
        delete service;
    }
    deleteResourceInstance(mResourceInstance);
    mResourceInstance = nullptr;
    unloadDependentModules();
}

// The sibling lies beside this module; a file of its name found elsewhere on
// the host's search path is not it.
void KoVelmirZmxApp::loadSiblingModule() {
    const std::wstring path = besideModule(kSiblingModule);
    // With an error code the file test does not throw for a file system error; such an error
    // counts as no file, and the sibling is skipped.
    std::error_code ignored;
    if (!path.empty() && path.size() < kMaxPath &&
        std::filesystem::is_regular_file(win::toUtf8(path), ignored))
        korxLoadModule(path.c_str(), true, false);
}

void KoVelmirZmxApp::unloadSiblingModule() {
    // The loaded module is looked up by its bare name, although it was loaded by its full path.
    if (korxAppIsLoaded(kSiblingModule))
        korxUnloadModule(kSiblingModule, false);
}

void KoVelmirZmxApp::addModuleReactors() {
    // One reactor object serves both as editor reactor and as Corvane event reactor. Without a
    // host editor it still becomes the event reactor.
    if (KoCvBdrReactor* reactor = providerReactor()) {
        if (KoEditor* editor = hostEditor())
            editor->addReactor(reactor);
        KoCorvaneEventReactorMgr::setCorvaneEventReactor(reactor);
    }
    if (KoDbLayoutManager* layouts = kodbLayoutManager())
        layouts->addReactor(&KoCvLayoutManagerReactor::instance());
    if (KoApDocManager* documents = koDocManagerPtr())
        documents->addReactor(&KoCvDocManagerReactor::instance());
}

void KoVelmirZmxApp::removeModuleReactors() {
    // Cleared first, so that no Corvane event reaches the reactor while it is being detached.
    KoCorvaneEventReactorMgr::setCorvaneEventReactor(nullptr);
    if (KoCvBdrReactor* reactor = providerReactor()) {
        if (KoApDocManager* documents = koDocManagerPtr()) {
            // Tells the reactor about each open database as if it were about to be destroyed. The
            // documents stay open after the unload, so the host itself sends no such notice now.
            for (KoApDocument* document : documents->documents()) {
                if (document->database())
                    reactor->databaseToBeDestroyed(document->database());
            }
        }
        if (KoEditor* editor = hostEditor())
            editor->removeReactor(reactor);
    }
    if (KoDbLayoutManager* layouts = kodbLayoutManager())
        layouts->removeReactor(&KoCvLayoutManagerReactor::instance());
    if (KoApDocManager* documents = koDocManagerPtr())
        documents->removeReactor(&KoCvDocManagerReactor::instance());
}

void KoVelmirZmxApp::addContextMenus(void* appId) {
    const KoString menuName = KoUtResource::loadString(mResources, kDefaultMenuNameId);
    koedAddDefaultContextMenu(&KoViewSketchContext::instance(), appId, menuName.kwsz());
    koedAddObjectContextMenu(KoDbViewSymbol::desc(), &KoSymbolObjectContext::instance(), appId);
    // This menu object is made and owned here, and the test keeps a second call from replacing it
    // and adding it twice. The other two are shared instances, which removeContextMenus only
    // unregisters.
    if (!mBorderMenu) {
        mBorderMenu = new KoCvViewBorderUiContext;
        koedAddObjectContextMenu(KoDbViewBorder::desc(), mBorderMenu, appId);
    }
}

void KoVelmirZmxApp::removeContextMenus() {
    if (mBorderMenu) {
        // Unregistered before the delete, since the host holds the pointer until then.
        koedRemoveObjectContextMenu(KoDbViewBorder::desc(), mBorderMenu);
        delete mBorderMenu;
        mBorderMenu = nullptr;
    }
    koedRemoveObjectContextMenu(KoDbViewSymbol::desc(), &KoSymbolObjectContext::instance());
    koedRemoveDefaultContextMenu(&KoViewSketchContext::instance());
}

void KoVelmirZmxApp::removeRegistrations() {
    for (auto cls :
         {KoVelmirRuntimeClasses::kSketchDBReactor, KoVelmirRuntimeClasses::kConstructionOverrule,
          KoVelmirRuntimeClasses::kDoubleClickEditPE, KoVelmirRuntimeClasses::kDocManagerReactor,
          KoVelmirRuntimeClasses::kLayoutManagerReactor})
        KoVelmirRuntimeClasses::deleteClass(cls);
    // The descriptor is non-null only if the class was registered, which is also the condition for
    // onModuleLoad to have been reached. A start that failed at that first class therefore gets no
    // unload call.
    if (koIsMerrowDoc() &&
        KoVelmirRuntimeClasses::descriptor(KoVelmirRuntimeClasses::kBdrReactor)) {
        if (KoCvBdrReactor* reactor = providerReactor())
            reactor->onModuleUnload();
    }
    // Deleted last of the classes, after onModuleUnload has run on the reactor.
    KoVelmirRuntimeClasses::deleteClass(KoVelmirRuntimeClasses::kBdrReactor);
    KoCorvaneObjUtil::setAllowUnload(true);
    unloadSiblingModule();
    deleteService(L"VORN_CORVANE");
    // Comes last, since it removes the commands and frees the resource instance they were added
    // with.
    uninitializeFramework();
}

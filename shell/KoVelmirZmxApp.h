#pragma once
// The module's application object: library attach and detach, start-up
// (entry message 1), unload (entry message 2) and the command functions.

#include "kocore/KoRxZmxApp.h"
#include "shell/KoCvCorvaneDVReactorInstance.h"

#include <string>

class KoCorvaneUIServiceImpl;
class KoCvVelmirServiceImpl;
class KoCvViewBorderUiContext;
class KoRxResourceInstance;

class KoVelmirZmxApp : public KoRxUlxApp {
public:
    static KoVelmirZmxApp& instance();

    ~KoVelmirZmxApp() override;

    // Start-up; 0 when the module is started. A runtime class held by another
    // module under one of the module's names fails it (non-zero) with nothing
    // left registered.
    int onInitAppMsg(void* appId) override;
    // Unload; 3 (refused, everything stays) while a server drawing is open.
    int onUnloadAppMsg(void* appId) override;
    bool supportsMultipleDocuments() const override { return true; }
    bool supportsUnloading() const override { return true; }
    const wchar_t* resourceDllName() const override { return L"KoVelmirRes.dll"; }
    const wchar_t* serviceName() const override { return L"KOCORVANEUI"; }
    const KoRxCommandEntry* commandTable() const override;
    // 0 after the fatal message when the resource library cannot be loaded.
    BOOL onProcessAttach(HINSTANCE module) override;
    BOOL onProcessDetach() override;

    HINSTANCE moduleHandle() const { return mModule; }
    // The resource library of every numbered string, dialog and menu.
    HINSTANCE resourceHandle() const { return mResources; }

    // The command functions of the command table.
    static void cmdGripRotateView();
    static void cmdViewUpdate();
    static void cmdViewBase();
    static void cmdViewProj();
    static void cmdViewEdit();
    static void cmdViewComponent();
    static void cmdViewStd();
    static void cmdViewSetProj();
    static void cmdViewSymbolSketch();
    static void cmdViewSketchClose();
    static void cmdViewSection();
    static void cmdViewDetail();

private:
    KoVelmirZmxApp() = default;

    std::wstring besideModule(const wchar_t* fileName) const;
    int initializeFramework(void* appId);
    void uninitializeFramework();
    void loadSiblingModule();
    void unloadSiblingModule();
    void addModuleReactors();
    void removeModuleReactors();
    void addContextMenus(void* appId);
    void removeContextMenus();
    // Unload's last steps: classes, sibling module, marker service, framework.
    void removeRegistrations();

    KoRxResourceInstance* mResourceInstance = nullptr;
    HINSTANCE mModule = nullptr;
    HINSTANCE mResources = nullptr;
    KoCvCorvaneDVReactorInstance mReactorInstance;
    KoCvVelmirServiceImpl* mVelmirService = nullptr;
    KoCorvaneUIServiceImpl* mUiService = nullptr;
    KoCvViewBorderUiContext* mBorderMenu = nullptr;
};

#pragma once
// The host's application-framework base classes. A module's application
// object derives from KoRxUlxApp and routes its entry point through dispatch().
// The services below are what the framework steps of start-up and unload use.

#include "kocore/KoEdCommandStack.h"
#include "kocore/KoRxDynamicLinker.h"
#include "kocore/KoRxModule.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class KoRxService;

// One entry of a command table; a table ends with an entry whose function is null.
struct KoRxCommandEntry {
    const wchar_t* groupName;
    const wchar_t* globalName;
    const wchar_t* localName; // null: load resourceId from the resource instance
    std::uint32_t flags;
    KoRxFunctionPtr function;
    UINT resourceId;
};

class KoRxZmxApp {
public:
    virtual ~KoRxZmxApp() = default;

    virtual int onInitAppMsg(void* appId) = 0;
    virtual int onUnloadAppMsg(void* appId) = 0;
    // Messages 3 to 18, then message 0: nothing to do, answer 0.
    virtual int onMessage3(void*) { return 0; }
    virtual int onMessage4(void*) { return 0; }
    virtual int onMessage5(void*) { return 0; }
    virtual int onMessage6(void*) { return 0; }
    virtual int onMessage7(void*) { return 0; }
    virtual int onMessage8(void*) { return 0; }
    virtual int onMessage9(void*) { return 0; }
    virtual int onMessage10(void*) { return 0; }
    virtual int onMessage11(void*) { return 0; }
    virtual int onMessage12(void*) { return 0; }
    virtual int onMessage13(void*) { return 0; }
    virtual int onMessage14(void*) { return 0; }
    virtual int onMessage15(void*) { return 0; }
    virtual int onMessage16(void*) { return 0; }
    virtual int onMessage17(void*) { return 0; }
    virtual int onMessage18(void*) { return 0; }
    virtual int onMessage0(void*) { return 0; }
    virtual bool supportsMultipleDocuments() const { return false; }
    virtual bool supportsUnloading() const { return false; }
    virtual const wchar_t* resourceDllName() const { return nullptr; }
    virtual const wchar_t* serviceName() const { return nullptr; }
    virtual KoRxService* serviceObject() const { return nullptr; }
    virtual const KoRxCommandEntry* commandTable() const { return nullptr; }
    virtual BOOL onProcessAttach(HINSTANCE module) = 0;
    virtual BOOL onProcessDetach() = 0;

    // Message 0 and 1 to 18 reach their handler; any other answers 0 at once.
    int dispatch(std::uint32_t message, void* parameter);

protected:
    // A resource instance of the library, or null when it cannot be loaded.
    static KoRxResourceInstance* makeResourceInstance(const wchar_t* libraryName);
    static void deleteResourceInstance(KoRxResourceInstance* instance);
    // One call on the dynamic linker with the application id.
    static void tellDynamicLinker(KoRxAppCapability capability, const void* appId);
    // Registers a plain placeholder service; answers it.
    static KoRxService* registerPlaceholderService(const wchar_t* serviceName);
    // Adds every entry of the table, in order; a local name that is null is
    // loaded from the resource instance. Answers the first failure, still
    // adding the rest.
    static Vorn::ErrorStatus addCommands(const KoRxCommandEntry* table,
                                         const KoRxResourceInstance& resources);
    static Vorn::ErrorStatus removeCommands(const KoRxCommandEntry* table);

    // Modules loaded on the application's behalf; unloaded in reverse order.
    std::vector<std::wstring>& dependentModules() { return mDependentModules; }
    void unloadDependentModules();

private:
    std::vector<std::wstring> mDependentModules;
};

class KoRxUlxApp : public KoRxZmxApp {};

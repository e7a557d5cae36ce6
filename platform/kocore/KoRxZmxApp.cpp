/*
 * Routes host messages to an application object's virtual handlers and supplies the steps those
 * handlers build on: resource instances, linker calls, services, command tables and dependent
 * modules. Command tables are walked to their null-function end mark, and one failing entry does
 * not stop the rest.
 */
#include "kocore/KoRxZmxApp.h"

#include "kocore/KoRxService.h"

#include <algorithm>

int KoRxZmxApp::dispatch(std::uint32_t message, void* parameter) {
    using Handler = int (KoRxZmxApp::*)(void*);
    // The index is the message number, so the order matters: message 2 reaches onUnloadAppMsg.
    // Calls through these pointers are virtual and reach overrides.
    static constexpr Handler kHandlers[] = {
        &KoRxZmxApp::onMessage0,  &KoRxZmxApp::onInitAppMsg, &KoRxZmxApp::onUnloadAppMsg,
        &KoRxZmxApp::onMessage3,  &KoRxZmxApp::onMessage4,   &KoRxZmxApp::onMessage5,
        &KoRxZmxApp::onMessage6,  &KoRxZmxApp::onMessage7,   &KoRxZmxApp::onMessage8,
        &KoRxZmxApp::onMessage9,  &KoRxZmxApp::onMessage10,  &KoRxZmxApp::onMessage11,
        &KoRxZmxApp::onMessage12, &KoRxZmxApp::onMessage13,  &KoRxZmxApp::onMessage14,
        &KoRxZmxApp::onMessage15, &KoRxZmxApp::onMessage16,  &KoRxZmxApp::onMessage17,
        &KoRxZmxApp::onMessage18,
    };
    // The table has entries 0 to 18; the message is unsigned, so this one check bounds the index.
    if (message > kKoRxLastFrameworkMsg) {
        return 0;
    }
    return (this->*kHandlers[message])(parameter);
}

KoRxResourceInstance* KoRxZmxApp::makeResourceInstance(const wchar_t* libraryName) {
    // The caller owns the instance answered and gives it back through deleteResourceInstance().
    auto* instance = new KoRxResourceInstance(libraryName);
    if (!instance->isLoaded()) {
        delete instance;
        return nullptr;
    }
    return instance;
}

void KoRxZmxApp::deleteResourceInstance(KoRxResourceInstance* instance) {
    delete instance;
}

void KoRxZmxApp::tellDynamicLinker(KoRxAppCapability capability, const void* appId) {
    korxDynamicLinker()->registerCapability(capability, appId);
}

KoRxService* KoRxZmxApp::registerPlaceholderService(const wchar_t* serviceName) {
    return korxRegisterService(serviceName);
}

Vorn::ErrorStatus KoRxZmxApp::addCommands(const KoRxCommandEntry* table,
                                          const KoRxResourceInstance& resources) {
    Vorn::ErrorStatus first = Vorn::eOk;
    // A null table adds nothing and answers eOk.
    for (const KoRxCommandEntry* entry = table; entry && entry->function; ++entry) {
        KoString local =
            entry->localName ? KoString(entry->localName) : resources.loadString(entry->resourceId);
        Vorn::ErrorStatus status = koedCommandStack()->addCommand(
            entry->groupName, entry->globalName, local.kwsz(), entry->flags, entry->function,
            nullptr, -1, KoRxResourceInstance::empty());
        // Only the first failure is kept: after eOk, eInvalidId and another error, the answer is
        // eInvalidId.
        if (first == Vorn::eOk) {
            first = status;
        }
    }
    return first;
}

Vorn::ErrorStatus KoRxZmxApp::removeCommands(const KoRxCommandEntry* table) {
    Vorn::ErrorStatus first = Vorn::eOk;
    for (const KoRxCommandEntry* entry = table; entry && entry->function; ++entry) {
        Vorn::ErrorStatus status =
            koedCommandStack()->removeCmd(entry->groupName, entry->globalName);
        if (first == Vorn::eOk) {
            first = status;
        }
    }
    return first;
}

void KoRxZmxApp::unloadDependentModules() {
    // Last loaded goes first, so a module is unloaded before those listed ahead of it.
    for (auto it = mDependentModules.rbegin(); it != mDependentModules.rend(); ++it) {
        korxUnloadModule(it->c_str(), false);
    }
    mDependentModules.clear();
}

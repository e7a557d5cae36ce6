/*
 * Builds the core library's single shared state and returns it to a known starting point on
 * demand. A reset runs in three stages: it empties every member, puts the host entries back into
 * the registry, then hooks up the listeners that turn variable and layout events into editor
 * reactor calls. The constructor goes through the same reset, so a fresh state and a reset one are
 * set up alike.
 */
#include "kocore/HostState.h"

#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoRxVariablesDictionary.h"

namespace kocore {

namespace {
// Variable writes reach the editor reactors as sysVarChanged.
void forwardVariableChanges(HostState& state) {
    KoRxVariablesDictionary::get()->setChangeListener(
        [&state](const std::wstring& name, bool success) {
            state.editor.notify(
                [&](KoEditorReactor& reactor) { reactor.sysVarChanged(name.c_str(), success); });
        });
}

// Switches of the working database's layout reach them as layoutToBeSwitched.
void forwardLayoutSwitches(HostState& state) {
    if (KoDbLayoutManager* layouts = kodbLayoutManager()) {
        layouts->setSwitchListener([&state](const wchar_t* oldName, const wchar_t* newName) {
            state.editor.notify(
                [&](KoEditorReactor& reactor) { reactor.layoutToBeSwitched(oldName, newName); });
        });
    }
}
} // namespace

HostState::HostState() {
    reset();
}

void HostState::reset() {
    registry.clear();
    services.clear();
    editor.clearReactors();
    commands.clear();
    linker.clear();
    // This also clears the working database before the documents that own the databases are
    // destroyed.
    documents.clear();
    documentManagerMissing = false;
    lockChangeVetoed = false;
    saveVetoed = false;
    saveVetoes = 0;
    documentLocks.clear();
    refusedLockModes.clear();
    searchFolders.clear();
    defaultMenus.clear();
    objectMenus.clear();
    idleHandlers.clear();
    answers.clear();
    hostServicesMissing = false;
    hostFunctionLookups = 0;
    hostFunctionCalls.clear();
    mainWindow = nullptr;
    // The registry holds addresses of this object's own members, so these entries must follow the
    // clear above.
    registry.atPut(KORX_SERVICES, &services);
    registry.atPut(KORX_EDITOR, &editor);
    registry.atPut(KORX_COMMAND_STACK, &commands);
    registry.atPut(KORX_DYNAMIC_LINKER, &linker);
    forwardVariableChanges(*this);
    forwardLayoutSwitches(*this);
}

HostState& hostState() {
    // The first reset runs while this static is still being initialized, so code called from it
    // must use the state passed to it; calling hostState() again there would be undefined.
    static HostState state;
    return state;
}

} // namespace kocore

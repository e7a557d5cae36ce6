/*
 * Test code steers and inspects the simulated host through these functions. Nearly all of them
 * read or write one shared object, kocore::hostState(), so a setting made here holds for later
 * calls until it is overwritten or resetKocore runs. The command-activity word is the exception
 * and goes through the variables dictionary.
 */
#include "kocore/testing.h"
#include "kocore/KoRecovery.h"

#include "kocore/HostState.h"
#include "kocore/KoApLongTransactionManager.h"
#include "kocore/KoEdColorSettingsTesting.h"
#include "kocore/KoGiTransientTesting.h"
#include "kocore/KoInteropPath.h"
#include "kodb/KoRxVariablesDictionary.h"

namespace kotest {

void setSearchFolders(std::vector<std::wstring> folders) {
    kocore::hostState().searchFolders = std::move(folders);
}

// The value is narrowed to 16 bits, so bits above the low sixteen are lost.
void setCommandActive(int bits) {
    KoRxVariablesDictionary::get()
        ->getVariable(L"CMDACTIVE")
        ->setValue(KoRbValue::ofShort(static_cast<std::int16_t>(bits)));
}

void setDocManagerMissing(bool missing) {
    kocore::hostState().documentManagerMissing = missing;
}

// Returns the live list, not a snapshot: copy it to compare the state before and after a step.
const std::vector<DefaultMenuRecord>& defaultContextMenus() {
    return kocore::hostState().defaultMenus;
}

const std::vector<ObjectMenuRecord>& objectContextMenus() {
    return kocore::hostState().objectMenus;
}

void pushAnswer(ScriptedAnswer answer) {
    kocore::hostState().answers.push_back(std::move(answer));
}

const std::vector<ScriptedAnswer>& pendingAnswers() {
    return kocore::hostState().answers;
}

int idleHandlerCount() {
    return static_cast<int>(kocore::hostState().idleHandlers.size());
}

void runIdle() {
    // A handler may remove itself.
    std::vector<KoEdIdleFunction> handlers = kocore::hostState().idleHandlers;
    // Walking the copy means a handler removed by an earlier one still runs this time, and one
    // added meanwhile waits for the next call.
    for (KoEdIdleFunction handler : handlers) {
        handler();
    }
}

void setHostServicesMissing(bool missing) {
    kocore::hostState().hostServicesMissing = missing;
}

int hostFunctionLookups() {
    return kocore::hostState().hostFunctionLookups;
}

const std::vector<int>& hostFunctionCalls() {
    return kocore::hostState().hostFunctionCalls;
}

void setHostMainWindow(HWND window) {
    kocore::hostState().mainWindow = window;
}

// State with its own reset function is not covered by the host state's reset, so it needs its own
// call here.
void resetKocore() {
    kocore::hostState().reset();
    resetPrompts();
    setBriskenInteroperabilityPath(KoString());
    resetRecoveryPrompts();
    resetTransients();
    resetLongTransactions();
    resetCurrentColors();
    resetStatusObject();
    resetAnnotationModuleCounts();
}

} // namespace kotest

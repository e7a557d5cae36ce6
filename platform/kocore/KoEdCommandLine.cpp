/*
 * Puts each accepted string in two places, a log in the prompt host state and the current
 * document's command queue.
 */
#include "kocore/KoEdCommandLine.h"

#include "kocore/KoApDocManager.h"
#include "kocore/PromptHostState.h"

bool koedSendMenuStringToExecute(const wchar_t* text, bool flag) {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* document = documents ? documents->curDocument() : nullptr;
    // Refused before either push, so the log holds no string that was not also queued.
    if (document == nullptr || text == nullptr)
        return false;
    kocore::promptHostState().menuStrings.push_back({text, flag});
    document->commandQueue().push_back({text, false, false, false});
    return true;
}

void koedUpdateDataItems(bool) {
    // The argument has no effect; calls are counted.
    ++kocore::promptHostState().dataItemUpdates;
}

namespace kotest {

const std::vector<MenuStringRecord>& menuStrings() {
    return kocore::promptHostState().menuStrings;
}

int dataItemUpdates() {
    return kocore::promptHostState().dataItemUpdates;
}

} // namespace kotest

/*
 * Prompts only when the working database differs from the remembered one; a null one matches the
 * initial null.
 */
#include "shell/KoCvRecoveryPrompt.h"

#include "kocore/KoRecovery.h"
#include "kodb/KoDbHostApplicationServices.h"

void KoCv::promptForRecoveryOnce() {
    KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
    if (working == recoveryPromptDatabase)
        return;
    // Stored first, so a call nested inside the prompt returns at once.
    recoveryPromptDatabase = working;
    promptForRecovery(nullptr);
}

/*
 * Counts recovery prompts instead of showing them, so the file name goes unused.
 */
#include "kocore/KoRecovery.h"

namespace {
int promptsShown = 0;
}

void promptForRecovery(const wchar_t* /*fileName*/) {
    ++promptsShown;
}

namespace kotest {
int recoveryPromptCount() {
    return promptsShown;
}
void resetRecoveryPrompts() {
    promptsShown = 0;
}
} // namespace kotest

#pragma once
// The host's drawing-recovery prompt.

// Shows the prompt; the file name may be null.
void promptForRecovery(const wchar_t* fileName);

namespace kotest {
// How often the prompt was shown since the last reset.
int recoveryPromptCount();
void resetRecoveryPrompts();
} // namespace kotest

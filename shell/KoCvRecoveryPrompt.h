#pragma once
// The host's drawing-recovery prompt for views whose model was lost, shown at
// most once per working database while it stays the working one. Shared by
// the opening of drawings and the view-state scans.

class KoDbDatabase;

namespace KoCv {

// The working database the prompt was last shown for; null at load.
inline KoDbDatabase* recoveryPromptDatabase = nullptr;

// Shows the prompt (with no file name) unless it was last shown for the
// working database, which it then remembers.
void promptForRecoveryOnce();

} // namespace KoCv

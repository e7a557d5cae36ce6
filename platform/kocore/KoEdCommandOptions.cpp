/*
 * Keeps the command version and the dialog request in the shared prompt host state, where the
 * kotest setters write what the koed calls read.
 */
#include "kocore/KoEdCommandOptions.h"

#include "kocore/PromptHostState.h"

int koedGetCommandVersion() {
    return kocore::promptHostState().commandVersion;
}

bool koedInitDialog(bool useDialog) {
    bool& requested = kocore::promptHostState().dialogRequested;
    // Copied first, because requested is a reference to the stored value.
    const bool previous = requested;
    requested = useDialog;
    return previous;
}

namespace kotest {

void setCommandVersion(int version) {
    kocore::promptHostState().commandVersion = version;
}

void setInitDialog(bool requested) {
    kocore::promptHostState().dialogRequested = requested;
}

} // namespace kotest

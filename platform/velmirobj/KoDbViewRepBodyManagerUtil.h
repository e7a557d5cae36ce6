#pragma once
// Where the back end writes a drawing view's body overrides for its body
// manager to read back, and the start of the solid modeller that view
// bodies are cut and read with.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"

class KoDbViewRepBodyManagerUtil {
public:
    // A file of the view in the user's private temporary folder; empty for
    // a null id or when that folder cannot be made.
    static KoString configurationPath(const KoDbObjectId& viewRepId);

    // Starts the modeller; later calls find it running.
    static void startModeler();
};

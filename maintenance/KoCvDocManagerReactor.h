#pragma once
// The module's reactor on the host's document manager: the document state
// follows the host's documents as they are created, activated and destroyed.

#include "kocore/KoApDocManager.h"

class KoCvDocManagerReactor : public KoApDocManagerReactor {
public:
    // The one reactor that start-up adds and unload removes.
    static KoCvDocManagerReactor& instance();
    // The create function of the runtime class.
    static KoRxObject* create();

    // Marks the unresolved views of a server-backed drawing; outside desktop
    // mode (where the idle handler does it) rescans the active layout.
    void documentCreated(KoApDocument* document) override;
    // Drops the document's state and every command the tracker still holds
    // for it.
    void documentToBeDestroyed(KoApDocument* document) override;
    // The document's session variables reach the host again.
    void documentActivated(KoApDocument* document) override;
};

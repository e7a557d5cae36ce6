#pragma once
// The module's reactor on the host's document manager. Its document events
// come with the view-maintenance work.

#include "kocore/KoApDocManager.h"

class KoCvDocManagerReactor : public KoApDocManagerReactor {
public:
    // The one reactor that start-up adds and unload removes.
    static KoCvDocManagerReactor& instance();
    // The create function of the runtime class.
    static KoRxObject* create();
};

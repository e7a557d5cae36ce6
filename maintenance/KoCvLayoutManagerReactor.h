#pragma once
// The module's reactor on the host's layout manager. Its layout events come
// with the view-maintenance work.

#include "kodb/KoDbLayoutManager.h"

class KoCvLayoutManagerReactor : public KoDbLayoutManagerReactor {
public:
    // The one reactor that start-up adds and unload removes.
    static KoCvLayoutManagerReactor& instance();
    // The create function of the runtime class.
    static KoRxObject* create();
};

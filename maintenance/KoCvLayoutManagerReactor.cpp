/*
 * Supplies one shared reactor, built on first use, and separate ones from create().
 */
#include "maintenance/KoCvLayoutManagerReactor.h"

KoCvLayoutManagerReactor& KoCvLayoutManagerReactor::instance() {
    static KoCvLayoutManagerReactor reactor;
    return reactor;
}

KoRxObject* KoCvLayoutManagerReactor::create() {
    return new KoCvLayoutManagerReactor;
}

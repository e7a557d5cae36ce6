#include "maintenance/KoCvDocManagerReactor.h"

KoCvDocManagerReactor& KoCvDocManagerReactor::instance() {
    static KoCvDocManagerReactor reactor;
    return reactor;
}

KoRxObject* KoCvDocManagerReactor::create() {
    return new KoCvDocManagerReactor;
}

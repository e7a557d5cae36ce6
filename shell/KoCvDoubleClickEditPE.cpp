/*
 * Hands out one shared extension through instance() and new heap objects through create().
 */
#include "shell/KoCvDoubleClickEditPE.h"

KoCvDoubleClickEditPE& KoCvDoubleClickEditPE::instance() {
    static KoCvDoubleClickEditPE extension;
    return extension;
}

KoRxObject* KoCvDoubleClickEditPE::create() {
    return new KoCvDoubleClickEditPE;
}

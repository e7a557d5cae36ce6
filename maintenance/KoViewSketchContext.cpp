/*
 * Keeps one shared sketch menu object, built on first use, that answers null and ignores commands.
 */
#include "maintenance/KoViewSketchContext.h"

KoViewSketchContext& KoViewSketchContext::instance() {
    static KoViewSketchContext menu;
    return menu;
}

HMENU* KoViewSketchContext::getMenuContext(const KoRxClass*, const KoDbObjectIdArray&) {
    return nullptr;
}

void KoViewSketchContext::onCommand(UINT) {}

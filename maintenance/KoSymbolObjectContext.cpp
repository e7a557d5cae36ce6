/*
 * Keeps one shared context menu object, built on first use, that answers null and ignores
 * commands.
 */
#include "maintenance/KoSymbolObjectContext.h"

KoSymbolObjectContext& KoSymbolObjectContext::instance() {
    static KoSymbolObjectContext menu;
    return menu;
}

HMENU* KoSymbolObjectContext::getMenuContext(const KoRxClass*, const KoDbObjectIdArray&) {
    return nullptr;
}

void KoSymbolObjectContext::onCommand(UINT) {}

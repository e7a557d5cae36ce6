/*
 * Answers each menu request with null and ignores the command ids.
 */
#include "maintenance/KoCvViewBorderUiContext.h"

HMENU* KoCvViewBorderUiContext::getMenuContext(const KoRxClass*, const KoDbObjectIdArray&) {
    return nullptr;
}

void KoCvViewBorderUiContext::onCommand(UINT) {}

/*
 * Supplies the empty default drawing and reports each destroyed drawable to one process-wide hook,
 * if set.
 */
#include "kodb/KoGiDrawable.h"

namespace {

KoGiDrawable::DestroyedHook& destroyedHook() {
    static KoGiDrawable::DestroyedHook hook = nullptr;
    return hook;
}

} // namespace

bool KoGiDrawable::subWorldDraw(KoGiWorldDraw*) {
    return true;
}

void KoGiDrawable::subViewportDraw(KoGiViewportDraw*) {}

KoGiDrawable::~KoGiDrawable() {
    // The derived parts are already destroyed here, so a hook can use the pointer to identify the
    // object but not to reach its derived data.
    if (DestroyedHook hook = destroyedHook())
        hook(this);
}

void KoGiDrawable::setDestroyedHook(DestroyedHook hook) {
    destroyedHook() = hook;
}

#include "kodb/KoGiDrawable.h"

bool KoGiDrawable::subWorldDraw(KoGiWorldDraw*) {
    return true;
}

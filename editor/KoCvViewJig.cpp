/*
 * Supplies the neutral defaults of a view jig, whose hooks let input pass unchanged, and redraws
 * transients in the viewport that was current at construction.
 */
#include "editor/KoCvViewJig.h"

#include "editor/KoCvTransientColorGuard.h"
#include "editor/KoCvViewEditorImpl.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoGiTransientManager.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbFunctions.h"
#include "kout/VornStatus.h"

KoCvViewJig::KoCvViewJig(KoCvViewEditorImpl* owner)
    : mOwner(owner), mDocument(owner ? owner->document() : nullptr), mViewportNumbers(0, 8) {
    KoRbValue viewport;
    // When the variable cannot be read the list stays empty, and transients are then updated with
    // no viewport number.
    if (koedGetVar(L"CVPORT", &viewport) == Vorn::eNormal)
        mViewportNumbers.append(viewport.shortValue);
}

KoCvViewJig::~KoCvViewJig() = default;

int KoCvViewJig::processInputPoint(const KoEdInputPoint&, KoEdInputPointFilterResult&) {
    return 1;
}

bool KoCvViewJig::onKey(unsigned) {
    return false;
}

void KoCvViewJig::onKeyEvent(unsigned, bool) {}

bool KoCvViewJig::keyTooltip(unsigned, wchar_t*, std::size_t) {
    return false;
}

void KoCvViewJig::setLastPoint(const KoGePoint3d& point) {
    KoGePoint3d user;
    // A point that cannot be converted leaves the previous LASTPOINT in force.
    if (!kodbWcs2Ucs(point, user, false))
        return;
    const KoRbValue value = KoRbValue::ofPoint(user.x, user.y, user.z);
    koedSetVar(L"LASTPOINT", &value);
}

void KoCvViewJig::updateTransient(KoDbEntity* entity) {
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (entity == nullptr || transients == nullptr)
        return;
    // The guard is a named local so that it lasts until the update below has run.
    const KoCvTransientColorGuard colour(entity);
    transients->updateTransient(entity, mViewportNumbers);
}

/*
 * Base behaviour for entities: moves are refused and no box is given unless a derived class
 * overrides them.
 */
#include "kodb/KoDbEntity.h"

#include "kodb/KoDbDatabase.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbEntity, L"KoDbObject")

Vorn::ErrorStatus KoDbEntity::transformBy(const KoGeMatrix3d&) {
    return Vorn::eRefused;
}

Vorn::ErrorStatus KoDbEntity::subTransformBy(const KoGeMatrix3d&) {
    return Vorn::eRefused;
}

bool KoDbEntity::bounds(KoDbExtents&) const {
    return false;
}

void KoDbEntity::setDatabaseDefaults(const KoDbDatabase* database) {
    // Without a database the layer becomes null. Visibility and highlighting are not reset.
    mLayer = database ? database->clayer() : KoDbObjectId::kNull;
    mEntityColor = KoCmEntityColor();
    mTransparency = kTransparencyByLayer;
}

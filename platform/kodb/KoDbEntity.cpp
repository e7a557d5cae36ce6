#include "kodb/KoDbEntity.h"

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

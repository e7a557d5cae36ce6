#include "kodb/KoDbEntity.h"

#include "kout/KoRxClass.h"

namespace {
const KoRxBuiltInClass kEntityClass(L"KoDbEntity", L"KoDbObject");
}

KoRxClass* KoDbEntity::isA() const {
    return desc();
}
KoRxClass* KoDbEntity::desc() {
    return kEntityClass.desc();
}

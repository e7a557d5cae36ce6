#include "kodb/KoDbDatabase.h"

#include "kout/KoRxClass.h"

const KoDbObjectId KoDbObjectId::kNull;

namespace {
const KoRxBuiltInClass kDatabaseClass(L"KoDbDatabase", L"KoRxObject");
}

KoDbDatabase::KoDbDatabase() = default;
KoDbDatabase::~KoDbDatabase() = default;

KoRxClass* KoDbDatabase::isA() const {
    return desc();
}
KoRxClass* KoDbDatabase::desc() {
    return kDatabaseClass.desc();
}

KoDbObjectId KoDbDatabase::newObjectId() {
    return KoDbObjectId(this, KoDbHandle(mNextHandle++));
}

#include "kodb/KoDbReactors.h"

#include "kout/KoRxClass.h"

namespace {
const KoRxBuiltInClass kDatabaseReactorClass(L"KoDbDatabaseReactor", L"KoRxObject");
const KoRxBuiltInClass kDoubleClickEditClass(L"KoDbDoubleClickEdit", L"KoRxObject");
const KoRxBuiltInClass kDrawableOverruleClass(L"KoGiDrawableOverrule", L"KoRxObject");
} // namespace

KoRxClass* KoDbDatabaseReactor::isA() const {
    return desc();
}
KoRxClass* KoDbDatabaseReactor::desc() {
    return kDatabaseReactorClass.desc();
}
void KoDbDatabaseReactor::objectAppended(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectUnAppended(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectReAppended(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectModified(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectErased(const KoDbDatabase*, const KoDbObject*, bool) {}
KoRxClass* KoDbDoubleClickEdit::isA() const {
    return desc();
}
KoRxClass* KoDbDoubleClickEdit::desc() {
    return kDoubleClickEditClass.desc();
}
KoRxClass* KoGiDrawableOverrule::isA() const {
    return desc();
}
KoRxClass* KoGiDrawableOverrule::desc() {
    return kDrawableOverruleClass.desc();
}

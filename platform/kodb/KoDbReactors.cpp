/*
 * Supplies the class definitions of three host base classes directly under KoRxObject, and gives
 * the database reactor empty handlers, so that a derived reactor overrides only the notices it
 * needs.
 */
#include "kodb/KoDbReactors.h"

#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbDatabaseReactor, L"KoRxObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbDoubleClickEdit, L"KoRxObject")
KORX_DEFINE_BUILTIN_CLASS(KoGiDrawableOverrule, L"KoRxObject")

void KoDbDatabaseReactor::objectAppended(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectUnAppended(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectReAppended(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectModified(const KoDbDatabase*, const KoDbObject*) {}
void KoDbDatabaseReactor::objectErased(const KoDbDatabase*, const KoDbObject*, bool) {}

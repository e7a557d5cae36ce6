#pragma once
// Host base classes the module derives from: database reactors, the
// double-click protocol extension and the drawable overrule. Their
// notifications are added as the database grows.

#include "kout/KoRxObject.h"

class KoDbDatabaseReactor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

class KoDbDoubleClickEdit : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

class KoGiDrawableOverrule : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

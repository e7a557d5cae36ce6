#pragma once
// Host base classes the module derives from: database reactors, the
// double-click protocol extension and the drawable overrule.

#include "kout/KoRxObject.h"

class KoDbDatabase;
class KoDbObject;

// Told of every append, change, erase and un-erase of the database it is
// added to, also while undo runs (KoDbObject::isUndoing).
class KoDbDatabaseReactor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    virtual void objectAppended(const KoDbDatabase* database, const KoDbObject* object);
    // Undo removed a newly appended object; redo brings it back.
    virtual void objectUnAppended(const KoDbDatabase* database, const KoDbObject* object);
    virtual void objectReAppended(const KoDbDatabase* database, const KoDbObject* object);
    // Fired when an object opened for write and changed is closed.
    virtual void objectModified(const KoDbDatabase* database, const KoDbObject* object);
    virtual void objectErased(const KoDbDatabase* database, const KoDbObject* object, bool erased);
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

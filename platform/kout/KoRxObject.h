#pragma once
// Root of the host's runtime-typed objects. The runtime class machinery lives
// in this utility library because every other library (database, object
// libraries, core) builds its classes on it.

class KoRxClass;

class KoRxObject {
public:
    virtual ~KoRxObject() = default;
    // The object's runtime class; a class of ours overrides it.
    virtual KoRxClass* isA() const;
    static KoRxClass* desc();

    bool isKindOf(const KoRxClass* cls) const;
    // Protocol extension of this object's class (or of a parent class).
    KoRxObject* queryX(const KoRxClass* protocolClass) const;
};

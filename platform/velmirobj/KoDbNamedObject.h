#pragma once
// The library's objects kept in a drawing's named objects under a key of
// their own: found, or made (a new T) when missing and create is set.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbObjectPointer.h"

// Null without database, when there is none and create is false, or when
// the dictionary does not take a new one.
template <class T>
KoDbObjectId kodbNamedObjectId(KoDbDatabase* database, const wchar_t* key, bool create) {
    if (database == nullptr)
        return KoDbObjectId::kNull;
    KoDbObjectPointer<KoDbDictionary> named(database->namedObjectsDictionaryId(),
                                            create ? KoDbOpenMode::kForWrite
                                                   : KoDbOpenMode::kForRead);
    KoDbObjectId id;
    if (named.openStatus() != Vorn::eOk || named->getAt(key, id) == Vorn::eOk || !create)
        return id;
    auto* object = new T;
    if (named->setAt(key, object, id) != Vorn::eOk) {
        delete object;
        return KoDbObjectId::kNull;
    }
    object->close();
    return id;
}

/*
 * Looks up and removes the database's stored entry under one shared name; clearing a null database
 * does nothing.
 */
#include "velmirobj/KoDbBdrStorage.h"

#include "kodb/KoDbDatabase.h"

bool KoDbBdrStorage::hasBdrStorage(const KoDbDatabase* database) {
    return database != nullptr && database->storedData(kStorageName) != nullptr;
}

void KoDbBdrStorage::clearRootStorageFromDb(KoDbDatabase* database, bool) {
    if (database != nullptr) {
        database->removeStoredData(kStorageName);
    }
}

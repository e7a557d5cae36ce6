/*
 * Asks the document manager for a write lock in the constructor and gives it back in the
 * destructor. Both constructors end in lock(), which remembers the document only when the lock was
 * granted, so a refused one is never unlocked.
 */
#include "kocore/KoAxDocLock.h"

#include "kocore/KoApDocManager.h"

KoAxDocLock::KoAxDocLock(KoDbDatabase* database, LockType) {
    KoApDocManager* documents = koDocManagerPtr();
    lock(documents && database ? documents->document(database) : nullptr);
}

KoAxDocLock::KoAxDocLock(KoApDocument* document, LockType) {
    lock(document);
}

void KoAxDocLock::lock(KoApDocument* document) {
    KoApDocManager* documents = koDocManagerPtr();
    if (!documents || !document)
        return;
    mStatus = documents->lockDocument(document, KoApDocument::kWrite);
    if (mStatus == Vorn::eOk)
        mDocument = document;
}

KoAxDocLock::~KoAxDocLock() {
    if (!mDocument)
        return;
    if (KoApDocManager* documents = koDocManagerPtr())
        documents->unlockDocument(mDocument);
}

#pragma once
// Scope object: the host document of a database (or a document) locked for
// write while the scope is open, through the document manager, so a test can
// refuse it (kotest::refuseDocumentLocks). The lock is released at the end
// of the scope when it was granted.

#include "kout/VornStatus.h"

class KoApDocument;
class KoDbDatabase;

class KoAxDocLock {
public:
    enum LockType : int { kNormal = 0 };

    explicit KoAxDocLock(KoDbDatabase* database, LockType type = kNormal);
    explicit KoAxDocLock(KoApDocument* document, LockType type = kNormal);
    ~KoAxDocLock();
    KoAxDocLock(const KoAxDocLock&) = delete;
    KoAxDocLock& operator=(const KoAxDocLock&) = delete;

    // eOk when locked; eNoDocument without a document manager or a document
    // of the database; else the document manager's refusal.
    Vorn::ErrorStatus lockStatus() const { return mStatus; }
    bool succeeded() const { return mStatus == Vorn::eOk; }

private:
    void lock(KoApDocument* document);

    KoApDocument* mDocument = nullptr;
    Vorn::ErrorStatus mStatus = Vorn::eNoDocument;
};

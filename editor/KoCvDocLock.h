#pragma once
// Scope object: the document locked for write as the command "VIEWEDIT"
// (its local name the module's message 186, read once per process) while
// the scope is open; released at its end when the lock was granted.

class KoApDocument;

class KoCvDocLock {
public:
    explicit KoCvDocLock(KoApDocument* document);
    ~KoCvDocLock();
    KoCvDocLock(const KoCvDocLock&) = delete;
    KoCvDocLock& operator=(const KoCvDocLock&) = delete;

    bool isLocked() const { return mLocked; }

private:
    KoApDocument* mDocument;
    bool mLocked = false;
};

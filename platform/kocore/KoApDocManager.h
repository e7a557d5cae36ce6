#pragma once
// The host's documents and the document manager.

#include "kout/KoRxObject.h"
#include "kout/VornStatus.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class KoDbDatabase;

class KoEdInputPointManager;

class KoApDocument {
public:
    enum LockMode : int {
        kNone = 0,
        kAutoWrite = 1,
        kNotLocked = 2,
        kWrite = 4,
        kProtectedAutoWrite = 20,
    };

    explicit KoApDocument(std::wstring fileName);
    ~KoApDocument();
    KoApDocument(const KoApDocument&) = delete;
    KoApDocument& operator=(const KoApDocument&) = delete;

    KoDbDatabase* database() const { return mDatabase.get(); }
    const std::wstring& fileName() const { return mFileName; }
    LockMode myLockMode() const { return mLockMode; }
    void setMyLockMode(LockMode mode) { mLockMode = mode; }

    // A string sent to the document's command line, waiting for its next prompt.
    struct QueuedString {
        std::wstring text;
        bool activate = false;
        bool finishInactive = false;
        bool echo = false;
    };
    std::deque<QueuedString>& commandQueue() { return mQueue; }

    // Locks taken with KoApDocManager::lockDocument and not yet released.
    int lockDepth() const { return static_cast<int>(mLocks.size()); }

    // The document's input-point manager (its point filter while a jig drags).
    KoEdInputPointManager* inputPointManager();

private:
    friend class KoApDocManager;

    struct HeldLock {
        LockMode previousMode;
        std::wstring globalCommandName;
    };

    std::wstring mFileName;
    std::unique_ptr<KoDbDatabase> mDatabase;
    LockMode mLockMode = kAutoWrite;
    std::deque<QueuedString> mQueue;
    std::vector<HeldLock> mLocks;
    std::unique_ptr<KoEdInputPointManager> mInputPointManager;
};

class KoApDocManagerReactor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    virtual void documentCreated(KoApDocument* document);
    virtual void documentToBeDestroyed(KoApDocument* document);
    virtual void documentLockModeWillChange(KoApDocument* document,
                                            KoApDocument::LockMode myCurrentMode,
                                            KoApDocument::LockMode myNewMode,
                                            KoApDocument::LockMode currentMode,
                                            const wchar_t* globalCommandName);
    virtual void documentLockModeChangeVetoed(KoApDocument* document,
                                              const wchar_t* globalCommandName);
    virtual void documentLockModeChanged(KoApDocument* document,
                                         KoApDocument::LockMode myPreviousMode,
                                         KoApDocument::LockMode myCurrentMode,
                                         KoApDocument::LockMode currentMode,
                                         const wchar_t* globalCommandName);
    virtual void documentActivated(KoApDocument* document);

    // Called from inside a lock-mode notification: the change is refused.
    void veto();
};

class KoApDocManager {
public:
    KoApDocManager();
    ~KoApDocManager();
    KoApDocManager(const KoApDocManager&) = delete;
    KoApDocManager& operator=(const KoApDocManager&) = delete;

    KoApDocument* curDocument() const { return mCurrent; }
    // Open documents, in the order opened.
    std::vector<KoApDocument*> documents() const;
    int documentCount() const { return static_cast<int>(mDocuments.size()); }
    KoApDocument* document(const KoDbDatabase* database) const;

    // Adding a reactor twice keeps one entry.
    void addReactor(KoApDocManagerReactor* reactor);
    void removeReactor(KoApDocManagerReactor* reactor);
    const std::vector<KoApDocManagerReactor*>& reactors() const { return mReactors; }

    // Appends to the document's command-line queue. eNoDocument for null.
    Vorn::ErrorStatus sendStringToExecute(KoApDocument* document, const wchar_t* text,
                                          bool activate = true, bool finishInactive = false,
                                          bool echo = true);

    // Opens a document: a drawing file of that name that exists is read into
    // its database (a damaged one opens nothing and answers null), then
    // dwgFileOpened to the editor reactors, documentCreated and
    // documentActivated; it becomes current.
    KoApDocument* openDocument(const wchar_t* fileName);
    // Saves a document's drawing: beginSave to the editor reactors, then the
    // database writes the file (the document's own name when path is null).
    // eNoDocument when not open; eRefused, with nothing written, when a
    // reactor vetoed the save; else the database's save status.
    Vorn::ErrorStatus saveDocument(KoApDocument* document, const wchar_t* path = nullptr);
    // documentToBeDestroyed, then databaseToBeDestroyed; the next open document
    // (if any) becomes current and is activated. eNoDocument when not open.
    Vorn::ErrorStatus closeDocument(KoApDocument* document);
    // Makes an open document current and fires documentActivated.
    Vorn::ErrorStatus activateDocument(KoApDocument* document);

    // Locks an open document in the mode, as the command of those names: the
    // reactors hear documentLockModeWillChange and documentLockModeChanged,
    // and a veto from the latter refuses the lock (documentLockModeChangeVetoed
    // follows). eOk when locked; eRefused when refused (also when a test
    // refuses the mode), with the document's mode unchanged; eNoDocument when
    // the document is not open. The prompt flag is the host's and not used.
    Vorn::ErrorStatus lockDocument(KoApDocument* document,
                                   KoApDocument::LockMode mode = KoApDocument::kWrite,
                                   const wchar_t* globalCommandName = nullptr,
                                   const wchar_t* localCommandName = nullptr, bool prompt = true);
    // Releases the document's last lock: its mode goes back to the one before
    // it, announced under "#" and the lock's global command name. eRefused
    // when the document holds no lock; eNoDocument when it is not open.
    Vorn::ErrorStatus unlockDocument(KoApDocument* document);

    // Closes every document without notifications and forgets the reactors.
    void clear();

private:
    void forEachReactor(void (*notify)(KoApDocManagerReactor&, KoApDocument*),
                        KoApDocument* document);
    bool isOpen(const KoApDocument* document) const;
    // Announces a lock-mode change; false when a reactor vetoed it.
    bool changeLockMode(KoApDocument* document, KoApDocument::LockMode newMode,
                        const std::wstring& globalCommandName);

    std::vector<std::unique_ptr<KoApDocument>> mDocuments;
    // The current document is also the database library's working database.
    void makeCurrent(KoApDocument* document);

    KoApDocument* mCurrent = nullptr;
    std::vector<KoApDocManagerReactor*> mReactors;
};

// Null when the host runs without a document manager (kotest).
KoApDocManager* koDocManagerPtr();

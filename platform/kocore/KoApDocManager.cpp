/*
 * Owns the open documents with their databases and takes them through opening, activation, saving
 * and closing. Two audiences hear of these steps: the manager's own reactors through
 * forEachReactor, and the editor's reactors through notifyEditor. Changes of the current document
 * go through makeCurrent, which keeps the database library's working database in step. Vetoes come
 * back through flags in the host state: the manager clears the flag, notifies, and reads it
 * afterwards.
 */
#include "kocore/KoApDocManager.h"

#include "kocore/HostState.h"
#include "kocore/KoDrawingFile.h"
#include "kocore/KoEdInputPointManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kout/KoRxClass.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoApDocManagerReactor, L"KoRxObject")

namespace {

void notifyEditor(const std::function<void(KoEditorReactor&)>& notification) {
    koedEditor()->notify(notification);
}
} // namespace

KoApDocument::KoApDocument(std::wstring fileName)
    : mFileName(std::move(fileName)), mDatabase(std::make_unique<KoDbDatabase>()) {
    // Reads the member because the parameter has already been moved from.
    mDatabase->setFileName(mFileName);
}

// Defined here, where KoDbDatabase and KoEdInputPointManager are complete types; the header only
// declares them, and their unique_ptr members need the full types to delete them.
KoApDocument::~KoApDocument() = default;

KoEdInputPointManager* KoApDocument::inputPointManager() {
    // Created on first request, then kept for the life of the document.
    if (!mInputPointManager)
        mInputPointManager = std::make_unique<KoEdInputPointManager>();
    return mInputPointManager.get();
}

// The defaults do nothing, so a reactor overrides only the notifications it wants.
void KoApDocManagerReactor::documentCreated(KoApDocument*) {}
void KoApDocManagerReactor::documentToBeDestroyed(KoApDocument*) {}
void KoApDocManagerReactor::documentLockModeWillChange(KoApDocument*, KoApDocument::LockMode,
                                                       KoApDocument::LockMode,
                                                       KoApDocument::LockMode, const wchar_t*) {}
void KoApDocManagerReactor::documentLockModeChangeVetoed(KoApDocument*, const wchar_t*) {}
void KoApDocManagerReactor::documentLockModeChanged(KoApDocument*, KoApDocument::LockMode,
                                                    KoApDocument::LockMode, KoApDocument::LockMode,
                                                    const wchar_t*) {}
void KoApDocManagerReactor::documentActivated(KoApDocument*) {}

void KoApDocManagerReactor::veto() {
    // The flag is shared by all reactors and cleared when a lock change begins, so a veto raised
    // outside a lock notification does not affect the next change.
    kocore::hostState().lockChangeVetoed = true;
}

KoApDocManager::KoApDocManager() = default;
KoApDocManager::~KoApDocManager() = default;

std::vector<KoApDocument*> KoApDocManager::documents() const {
    std::vector<KoApDocument*> list;
    for (const auto& document : mDocuments) {
        list.push_back(document.get());
    }
    return list;
}

KoApDocument* KoApDocManager::document(const KoDbDatabase* database) const {
    for (const auto& document : mDocuments) {
        // A null database matches no document.
        if (database != nullptr && document->database() == database) {
            return document.get();
        }
    }
    return nullptr;
}

void KoApDocManager::addReactor(KoApDocManagerReactor* reactor) {
    if (reactor != nullptr &&
        std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end()) {
        mReactors.push_back(reactor);
    }
}

void KoApDocManager::removeReactor(KoApDocManagerReactor* reactor) {
    std::erase(mReactors, reactor);
}

Vorn::ErrorStatus KoApDocManager::sendStringToExecute(KoApDocument* document, const wchar_t* text,
                                                      bool activate, bool finishInactive,
                                                      bool echo) {
    if (document == nullptr || std::none_of(mDocuments.begin(), mDocuments.end(),
                                            [&](const auto& d) { return d.get() == document; })) {
        return Vorn::eNoDocument;
    }
    // Only queues the text; nothing runs here. The flags are stored with it, and a null text is
    // queued as an empty string.
    document->commandQueue().push_back({text ? text : L"", activate, finishInactive, echo});
    return Vorn::eOk;
}

KoApDocument* KoApDocManager::openDocument(const wchar_t* fileName) {
    // Stays in a local until the drawing has been read, so a failed read destroys the document and
    // leaves the list, the current document and the reactors untouched. When no such file exists,
    // the document opens with its newly constructed database.
    auto opened = std::make_unique<KoApDocument>(fileName ? fileName : L"");
    if (kocore::drawingFileExists(opened->fileName()) &&
        opened->database()->readDwgFile(opened->fileName()) != Vorn::eOk) {
        return nullptr;
    }
    KoApDocument* document = mDocuments.emplace_back(std::move(opened)).get();
    // Listed and made current before any notification, so reactors already find it through the
    // manager.
    makeCurrent(document);
    notifyEditor([&](KoEditorReactor& r) {
        r.dwgFileOpened(document->database(), document->fileName().c_str());
    });
    // Two separate rounds, so documentCreated has gone round the reactors before the first
    // documentActivated.
    forEachReactor([](KoApDocManagerReactor& r, KoApDocument* d) { r.documentCreated(d); },
                   document);
    forEachReactor([](KoApDocManagerReactor& r, KoApDocument* d) { r.documentActivated(d); },
                   document);
    return document;
}

Vorn::ErrorStatus KoApDocManager::closeDocument(KoApDocument* document) {
    auto it = std::find_if(mDocuments.begin(), mDocuments.end(),
                           [&](const auto& d) { return d.get() == document; });
    if (it == mDocuments.end()) {
        return Vorn::eNoDocument;
    }
    // Both announcements come while the document is still listed and its database still exists, so
    // reactors can use them one last time.
    forEachReactor([](KoApDocManagerReactor& r, KoApDocument* d) { r.documentToBeDestroyed(d); },
                   document);
    notifyEditor([&](KoEditorReactor& r) { r.databaseToBeDestroyed(document->database()); });
    // Holds the document until the function returns, so its database outlives the switch of the
    // working database below.
    std::unique_ptr<KoApDocument> closing = std::move(*it);
    mDocuments.erase(it);
    // Closing a document that is not current leaves the current one alone. With A, B and C opened
    // in that order and C current, closing B keeps C, and closing C then activates A, the front of
    // the list.
    if (mCurrent == document) {
        makeCurrent(nullptr);
        if (!mDocuments.empty()) {
            activateDocument(mDocuments.front().get());
        }
    }
    return Vorn::eOk;
}

Vorn::ErrorStatus KoApDocManager::saveDocument(KoApDocument* document, const wchar_t* path) {
    if (std::none_of(mDocuments.begin(), mDocuments.end(),
                     [&](const auto& d) { return d.get() == document; })) {
        return Vorn::eNoDocument;
    }
    // Saving to another path does not change the document's own file name.
    const std::wstring target = path ? std::wstring(path) : document->fileName();
    bool& vetoed = kocore::hostState().saveVetoed;
    // Cleared before the notification so that an earlier veto cannot refuse this save, and again
    // below once it has been acted on.
    vetoed = false;
    notifyEditor([&](KoEditorReactor& r) { r.beginSave(document->database(), target.c_str()); });
    if (vetoed) {
        vetoed = false;
        return Vorn::eRefused;
    }
    return document->database()->saveAs(target);
}

Vorn::ErrorStatus KoApDocManager::activateDocument(KoApDocument* document) {
    if (std::none_of(mDocuments.begin(), mDocuments.end(),
                     [&](const auto& d) { return d.get() == document; })) {
        return Vorn::eNoDocument;
    }
    // Activating the document that is already current still notifies the reactors.
    makeCurrent(document);
    forEachReactor([](KoApDocManagerReactor& r, KoApDocument* d) { r.documentActivated(d); },
                   document);
    return Vorn::eOk;
}

void KoApDocManager::makeCurrent(KoApDocument* document) {
    mCurrent = document;
    // With no document the working database becomes null, so it never stays on a document that is
    // going away.
    kodbHostApplicationServices()->setWorkingDatabase(document ? document->database() : nullptr);
}

void KoApDocManager::clear() {
    // Must come before the documents are destroyed, or the working database would point at a
    // deleted one.
    makeCurrent(nullptr);
    mDocuments.clear();
    mReactors.clear();
}

// Calls each reactor in turn while allowing them to change the list. A reactor added during the
// round waits for the next one, and one removed by an earlier reactor is skipped because it is
// looked up again just before its call. The callback is a plain function pointer, so its lambdas
// cannot capture and the document is passed along instead.
void KoApDocManager::forEachReactor(void (*notify)(KoApDocManagerReactor&, KoApDocument*),
                                    KoApDocument* document) {
    std::vector<KoApDocManagerReactor*> snapshot = mReactors;
    for (KoApDocManagerReactor* reactor : snapshot) {
        if (std::find(mReactors.begin(), mReactors.end(), reactor) != mReactors.end()) {
            notify(*reactor, document);
        }
    }
}

KoApDocManager* koDocManagerPtr() {
    auto& state = kocore::hostState();
    // Decided on each call, so callers have to check for null every time.
    return state.documentManagerMissing ? nullptr : &state.documents;
}

namespace kotest {
int saveVetoes() {
    return kocore::hostState().saveVetoes;
}
} // namespace kotest

// The drawing manager's transactions with their undo, the server mode and
// the project.

#include "ServerDrawingManager.h"

#include "ServerRecords.h"

#include "server/kobk/StringRecords.h"
#include "win/Utf16.h"

// Puts a full copy of the document on a stack kept for that document, under a fresh id, and then
// has the document start gathering view images. Each start needs its own abort or end, innermost
// first, unless clearAllTransactions drops them all.
HRESULT ServerDrawingManager::startTransaction(ULONG doc, BSTR name, ULONG* transaction) {
    ServerDocument* document = findDocument(doc);
    if (!document || !transaction)
        return document ? E_POINTER : E_INVALIDARG;
    *transaction = mNextTransaction++;
    mOpenTransactions[doc].push_back({*transaction, win::bstrToWide(name), *document});
    document->beginImages();
    return S_OK;
}

HRESULT ServerDrawingManager::abortTransaction(ULONG doc, ULONG transaction) {
    ServerDocument* document = findDocument(doc);
    auto& open = mOpenTransactions[doc];
    // Only the innermost transaction can end; the document goes back to its start.
    if (!document || open.empty() || open.back().id != transaction)
        return E_INVALIDARG;
    // endImages pairs with the beginImages of the start. Its images are needed by restore along
    // with the saved copy, and that copy lives in the stack entry, so the entry is popped last.
    const ServerViewImages images = document->endImages();
    document->restore(open.back().before, images);
    open.pop_back();
    return S_OK;
}

// Makes one undo step of two. For a view changed in both, try_emplace keeps the earlier image
// before and insert_or_assign takes the later image after. If the first step took view 5 from
// scale 1 to 2 and the second from 2 to 4, the joined step holds 1 and 4.
void ServerDrawingManager::joinInto(UndoEntry& earlier, UndoEntry&& later) {
    for (auto& [id, image] : later.viewsBefore)
        earlier.viewsBefore.try_emplace(id, std::move(image));
    for (auto& [id, image] : later.viewsAfter)
        earlier.viewsAfter.insert_or_assign(id, std::move(image));
    earlier.after = std::move(later.after);
    // With the later id on the joined step, mergePreviousTransaction accepts the same id again and
    // can fold in one more step.
    earlier.transaction = later.transaction;
}

// Ends the innermost transaction. Only the outermost one of a document yields an undo step, made
// of the document and its view images on both sides of the change.
HRESULT ServerDrawingManager::endTransactionInto(ULONG doc, ULONG transaction,
                                                 bool mergeWithPrevious) {
    ServerDocument* document = findDocument(doc);
    auto& open = mOpenTransactions[doc];
    if (!document || open.empty() || open.back().id != transaction)
        return E_INVALIDARG;
    OpenTransaction ended = std::move(open.back());
    open.pop_back();
    ServerViewImages before = document->endImages();
    if (!open.empty())
        return S_OK; // nested: undone with the outer one, which kept its own views
    // Takes the before images as its argument, so it must run ahead of the line that moves them
    // into the entry.
    ServerViewImages after = document->imagesNow(before);
    UndoEntry entry{transaction, std::move(ended.before), *document, std::move(before),
                    std::move(after)};
    // The undo stack is shared by all documents. A merge therefore needs a top entry of this same
    // document; otherwise the step is pushed on its own.
    if (mergeWithPrevious && !mUndo.empty() && mUndo.back().before.id == doc)
        joinInto(mUndo.back(), std::move(entry));
    else
        mUndo.push_back(std::move(entry));
    // Redo steps lead on from a state that this change has replaced. A nested end returns above
    // and leaves them.
    mRedo.clear();
    return S_OK;
}

HRESULT ServerDrawingManager::endTransaction(ULONG doc, ULONG transaction) {
    return endTransactionInto(doc, transaction, false);
}

HRESULT ServerDrawingManager::mergePreviousTransaction(ULONG doc, ULONG transaction) {
    // The last ended transaction of the document joins the one before it.
    if (!findDocument(doc))
        return E_INVALIDARG;
    // With steps 7 and 8 of one document on top, a call with 8 leaves a single step with id 8. The
    // document itself does not change, so the redo stack can stay.
    if (mUndo.size() < 2 || mUndo.back().transaction != transaction ||
        mUndo.back().before.id != doc || mUndo[mUndo.size() - 2].before.id != doc)
        return E_INVALIDARG;
    UndoEntry last = std::move(mUndo.back());
    mUndo.pop_back();
    joinInto(mUndo.back(), std::move(last));
    return S_OK;
}

HRESULT ServerDrawingManager::processUndoRedo(VARIANT_BOOL undo) {
    auto& from = undo != VARIANT_FALSE ? mUndo : mRedo;
    auto& to = undo != VARIANT_FALSE ? mRedo : mUndo;
    // The entry on top decides which document changes, not the caller. An empty stack or an entry
    // whose document is gone gives E_FAIL, and nothing is popped.
    ServerDocument* document = from.empty() ? nullptr : findDocument(from.back().before.id);
    if (!document)
        return E_FAIL;
    UndoEntry entry = std::move(from.back());
    from.pop_back();
    if (undo != VARIANT_FALSE)
        document->restore(entry.before, entry.viewsBefore);
    else
        document->restore(entry.after, entry.viewsAfter);
    // The entry moves over whole, with both of its sides, so the opposite call can use it again.
    to.push_back(std::move(entry));
    return S_OK;
}

// Drops the history of all documents but restores nothing: they keep their present content.
HRESULT ServerDrawingManager::clearAllTransactions() {
    for (auto& [id, document] : mDocuments)
        document.endAllImages();
    mOpenTransactions.clear();
    mUndo.clear();
    mRedo.clear();
    return S_OK;
}

HRESULT ServerDrawingManager::refreshAllDocuments() {
    // Model files are read again at their next use.
    mModels.forget();
    return S_OK;
}

HRESULT ServerDrawingManager::getServerMode(VARIANT_BOOL* mode) {
    if (!mode)
        return E_POINTER;
    *mode = mServerMode ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::setServerMode(VARIANT_BOOL mode) {
    mServerMode = mode != VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::getProjectText(BSTR* text) {
    return serverrecords::answerText(text, L"[Project]\nName=" + mProject.active + L"\nFolder=" +
                                               mProject.folder + L"\n");
}

HRESULT ServerDrawingManager::getBrkProjectFolder(BSTR* folder) {
    return serverrecords::answerText(folder, mProject.folder);
}

// The name must equal a listed one. While a document is open even the name of the active project
// is refused.
HRESULT ServerDrawingManager::setBrkActiveProject(BSTR name) {
    const std::wstring project = win::bstrToWide(name);
    // The project cannot change while documents are open.
    if (!mProject.knows(project) || !mDocuments.empty())
        return E_INVALIDARG;
    mProject.active = project;
    return S_OK;
}

HRESULT ServerDrawingManager::getBrkActiveProjectFullName(BSTR* name) {
    return serverrecords::answerText(name, mProject.fullName(mProject.active));
}

// Answers with a count, not a flag: 0 means that setBrkActiveProject would accept a known name.
HRESULT ServerDrawingManager::canChangeBrkActiveProject(ULONG* openDocuments) {
    if (!openDocuments)
        return E_POINTER;
    *openDocuments = static_cast<ULONG>(mDocuments.size());
    return S_OK;
}

HRESULT ServerDrawingManager::getBrkProjectFullNameCollection(SAFEARRAY** names) {
    std::vector<std::wstring> full;
    for (const std::wstring& name : mProject.names)
        full.push_back(mProject.fullName(name));
    return serverrecords::answerTexts(names, full);
}

HRESULT ServerDrawingManager::getActiveBrkProject(VARIANT* project) {
    // The name, then whether it may change now (no document open).
    return serverrecords::answer(project, [&](kobk::ByteCursor& c) {
        kobk::writeString(c, mProject.active);
        c.write(static_cast<std::uint8_t>(mDocuments.empty()));
    });
}

// The drawing manager's connection calls, documents and sheets.

#include "ServerDrawingManager.h"

#include "ServerDocumentFile.h"
#include "ServerRecords.h"
#include "ServerStatus.h"
#include "ViewGeometry.h"

#include "requests/kobk/DrawingReference.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/ViewRecords.h"
#include "win/Utf16.h"

#include <algorithm>
#include <map>
#include <set>

// The folder name is appended as it stands, so installFolder has to end with a separator: C:/App/
// gives C:/App/Projects/.
ServerDrawingManager::ServerDrawingManager(const std::wstring& installFolder) {
    mProject.folder = installFolder + L"Projects/";
}

ServerDocument* ServerDrawingManager::findDocument(ULONG doc) {
    auto found = mDocuments.find(doc);
    return found == mDocuments.end() ? nullptr : &found->second;
}

// An unknown document and an unknown view give the same error, but document is set even when only
// the view is missing. The lookup goes through ServerDocument::findView, so the caller may change
// the view inside an open transaction.
HRESULT ServerDrawingManager::findView(ULONG doc, std::uint64_t view, ServerDocument*& document,
                                       ServerView*& found) {
    document = findDocument(doc);
    found = document ? document->findView(view) : nullptr;
    return found ? S_OK : E_INVALIDARG;
}

// Marks a change to the content. The revision is part of the text that
// getDrawingDocDatabaseRevisionId returns, so that text differs after each call.
void ServerDrawingManager::touch(ServerDocument& document) {
    document.dirty = true;
    ++document.revision;
}

// The view need not belong to the document yet: addView passes one that it has not inserted.
HRESULT ServerDrawingManager::emitBlock(ServerDocument& document, ServerView& view) {
    std::vector<ServerView*> one{&view};
    return emitBlocks(document, one);
}

// emitBlocks hands this id over when it creates the channel, so it has to be set before the first
// blocks are sent.
void ServerDrawingManager::setClientProcessId(std::uint32_t id) {
    mClientProcessId = id;
}

// Computes the views and sends their blocks, then updates dirty and modelTime through the
// pointers. Nothing is announced to open transactions here, so views that belong to the document
// must come from findView.
HRESULT ServerDrawingManager::emitBlocks(const ServerDocument& document,
                                         const std::vector<ServerView*>& views) {
    if (views.empty())
        return S_OK;
    if (!mChannel)
        mChannel = std::make_unique<BlockChannel>(mClientProcessId);
    mChannel->beginCall();
    // Filler blocks measure the channel alone: nothing is computed, and the
    // views stay as they are.
    if (mChannel->fillsCalls())
        return mChannel->sendFiller();
    // These entries point at the views' data and at the document's selection sets instead of
    // copying them, so neither may change until the blocks are computed. The selection is null for
    // a view that names no set.
    std::vector<viewgeometry::ViewToCompute> toCompute;
    for (const ServerView* view : views)
        toCompute.push_back({view->id, &view->data, document.selectionOf(*view)});
    std::vector<HRESULT> results;
    std::vector<std::vector<std::uint8_t>> blocks;
    viewgeometry::computeBlocks(mModels, toCompute, results, blocks);
    // The blocks go out one at a time, in the order asked, up to a failure.
    for (std::size_t i = 0; i < views.size(); ++i) {
        // results and blocks run parallel to views. If the second of three views fails, the first
        // has been sent and marked as up to date, while the second and third keep their dirty flag
        // and model time.
        if (FAILED(results[i]))
            return results[i];
        if (const HRESULT written = mChannel->send(blocks[i]); FAILED(written))
            return written;
        // Cleared only once the block has gone out, so a view that could not be sent stays dirty
        // and activateSheet will pick it up again.
        views[i]->dirty = false;
        // The model file as it was computed into the view.
        views[i]->modelTime =
            mModels.modifiedWhenRead(views[i]->data.fullFileName).time_since_epoch().count();
    }
    return S_OK;
}

HRESULT ServerDrawingManager::emitBlocks(ServerDocument& document,
                                         const std::vector<std::uint64_t>& ids) {
    // The views named up to the first unknown one are computed and sent.
    std::vector<ServerView*> views;
    HRESULT unknown = S_OK;
    // For the ids 3, 99 and 4 with no view 99, view 3 is sent, view 4 is not looked at, and the
    // call returns E_INVALIDARG.
    for (std::uint64_t id : ids) {
        ServerView* view = document.findView(id);
        if (!view) {
            unknown = E_INVALIDARG;
            break;
        }
        views.push_back(view);
    }
    // A failure to compute or send comes before the unknown id in the result. If the very first id
    // is unknown, the list is empty and this call does nothing.
    if (const HRESULT hr = emitBlocks(document, views); FAILED(hr))
        return hr;
    return unknown;
}

// Checks everything first, then sends the block, and only then stores the view. When any step
// fails, the document has no new view, no used-up id and no new revision.
HRESULT ServerDrawingManager::addView(ServerDocument& document, ServerView view,
                                      std::uint64_t* newView) {
    if (!newView)
        return E_POINTER;
    if (!document.sheets.contains(view.sheet))
        return E_INVALIDARG;
    if (!mModels.resolves(view.data.fullFileName))
        return serverstatus::kSourceUnresolved;
    // The block needs the id before the view is stored, so the next id is borrowed here and the
    // counter moves on only after the block was sent. After a failure the next attempt gets the
    // same id.
    view.id = document.nextView;
    if (const HRESULT hr = emitBlock(document, view); FAILED(hr))
        return hr;
    ++document.nextView;
    *newView = view.id;
    // emitBlock has already cleared the dirty flag and set the model time on this local view, so
    // it is stored up to date. insertView also enters it in its parent's children.
    document.insertView(std::move(view));
    touch(document);
    return S_OK;
}

HRESULT ServerDrawingManager::reserved3() {
    return E_NOTIMPL;
}
HRESULT ServerDrawingManager::reserved4() {
    return E_NOTIMPL;
}
HRESULT ServerDrawingManager::reserved5() {
    return E_NOTIMPL;
}
HRESULT ServerDrawingManager::reserved6() {
    return E_NOTIMPL;
}
HRESULT ServerDrawingManager::reserved22() {
    return E_NOTIMPL;
}

HRESULT ServerDrawingManager::prepare() {
    mPrepared = true;
    return S_OK;
}

// Loads nothing here: the flag is set and the call succeeds.
HRESULT ServerDrawingManager::loadBriskenServerDlls() {
    mLibrariesLoaded = true;
    return S_OK;
}

// Looks at no state: the answer is true whenever the call arrives with a place to put it.
HRESULT ServerDrawingManager::isConnectionAlive(VARIANT_BOOL* alive) {
    if (!alive)
        return E_POINTER;
    *alive = VARIANT_TRUE;
    return S_OK;
}

// Makes the document in memory only. The name given here is also the path that saveDrawingDoc will
// write to.
HRESULT ServerDrawingManager::addNewDrawingDocument(BSTR name, VARIANT_BOOL flag, ULONG* doc) {
    if (!doc)
        return E_POINTER;
    ServerDocument document;
    document.id = mNextDocument++;
    document.name = win::bstrToWide(name);
    document.hostDrawing = flag != VARIANT_FALSE;
    *doc = document.id;
    mDocuments[document.id] = std::move(document);
    return S_OK;
}

// The path opened replaces the name stored in the file, so a later save goes back to where the
// document came from.
HRESULT ServerDrawingManager::openCachedDrawingDoc(BSTR file, VARIANT_BOOL flag, ULONG* doc) {
    if (!doc)
        return E_POINTER;
    ServerDocument document;
    const std::wstring path = win::bstrToWide(file);
    if (const HRESULT opened = serverdocumentfile::open(path, document); FAILED(opened))
        return opened;
    // Taken only after the file was read, so a failed open uses up no id.
    document.id = mNextDocument++;
    document.name = path;
    // Either source is enough: a document stored as a host drawing stays one even when the caller
    // passes false.
    document.hostDrawing = document.hostDrawing || flag != VARIANT_FALSE;
    document.dirty = false;
    *doc = document.id;
    mDocuments[document.id] = std::move(document);
    return S_OK;
}

// Writes to the document's current name, so setDrawingDocName decides where the next save goes. A
// failed save leaves the dirty flag as it was.
HRESULT ServerDrawingManager::saveDrawingDoc(ULONG doc) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    if (const HRESULT saved = serverdocumentfile::save(*document, document->name); FAILED(saved))
        return saved;
    document->dirty = false;
    return S_OK;
}

// Closes without saving, whether the document is dirty or not.
HRESULT ServerDrawingManager::closeDrawingDoc(ULONG doc, VARIANT_BOOL) {
    if (!mDocuments.erase(doc))
        return E_INVALIDARG;
    // The undo and redo lists are shared by all documents, so the entries of this one are picked
    // out by the id in their saved fields. Left behind, they would refer to a document that is
    // gone.
    mOpenTransactions.erase(doc);
    std::erase_if(mUndo, [doc](const UndoEntry& e) { return e.before.id == doc; });
    std::erase_if(mRedo, [doc](const UndoEntry& e) { return e.before.id == doc; });
    return S_OK;
}

HRESULT ServerDrawingManager::getDrawingDocName(ULONG doc, BSTR* name) {
    ServerDocument* document = findDocument(doc);
    return document ? serverrecords::answerText(name, document->name) : E_INVALIDARG;
}

// A new name changes neither the dirty flag nor the revision.
HRESULT ServerDrawingManager::setDrawingDocName(ULONG doc, BSTR name) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    document->name = win::bstrToWide(name);
    return S_OK;
}

HRESULT ServerDrawingManager::getDrawingDocVersion(ULONG doc, LONG* version) {
    ServerDocument* document = findDocument(doc);
    // The document is checked before the pointer, so when both are wrong the caller gets
    // E_INVALIDARG. The other getters written this way answer in the same order.
    if (!document || !version)
        return document ? E_POINTER : E_INVALIDARG;
    *version = document->version;
    return S_OK;
}

HRESULT ServerDrawingManager::getDrawingDocDatabaseRevisionId(ULONG doc, BSTR* revision) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // Document 3 at revision 12 gives rev-3-12. The revision is stored in the file but the id is
    // not, so the same file opened again can give another text.
    return serverrecords::answerText(revision, L"rev-" + std::to_wstring(document->id) + L"-" +
                                                   std::to_wstring(document->revision));
}

HRESULT ServerDrawingManager::setVornDWG(ULONG doc, VARIANT_BOOL flag) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    document->hostDrawing = flag != VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::isVornDWG(ULONG doc, VARIANT_BOOL* result) {
    ServerDocument* document = findDocument(doc);
    if (!document || !result)
        return document ? E_POINTER : E_INVALIDARG;
    *result = document->hostDrawing ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::setDocumentDirty(ULONG doc, VARIANT_BOOL dirty) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // Sets the flag alone and leaves the revision as it is, unlike touch.
    document->dirty = dirty != VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::getDocumentItemFlag(ULONG doc, ULONG value, VARIANT_BOOL* result) {
    // Whether the document holds a sheet or a view of that id.
    ServerDocument* document = findDocument(doc);
    // Sheets and views are numbered by separate counters, so the value 1 may stand for one of
    // each; either is enough. The maps are asked directly because nothing is going to be changed.
    if (!document || !result)
        return document ? E_POINTER : E_INVALIDARG;
    *result = document->sheets.contains(value) || document->views.contains(value) ? VARIANT_TRUE
                                                                                  : VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::setDrawingManualUpdate(ULONG doc, VARIANT_BOOL manual) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    document->manualUpdate = manual != VARIANT_FALSE;
    // Manual update is held twice, as a flag and as bit 4 of the standard setting, and both must
    // agree. A setting of 8 becomes 24 when it is turned on and 8 again when it is turned off.
    document->standard = document->manualUpdate ? (document->standard | (1u << 4))
                                                : (document->standard & ~(1u << 4));
    return S_OK;
}

HRESULT ServerDrawingManager::isDrawingManualUpdate(ULONG doc, VARIANT_BOOL* result) {
    ServerDocument* document = findDocument(doc);
    if (!document || !result)
        return document ? E_POINTER : E_INVALIDARG;
    *result = document->manualUpdate ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::getViewStandardSetting(ULONG doc, VARIANT* setting) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    return serverrecords::answer(
        setting, [&](kobk::ByteCursor& c) { kobk::writeSingle32(c, document->standard); });
}

HRESULT ServerDrawingManager::setViewStandardSetting(ULONG doc, const VARIANT* setting) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // Read into a local first, so a value that cannot be read leaves the document as it was.
    std::uint32_t value = 0;
    const HRESULT hr =
        serverrecords::read(setting, [&](kobk::ByteCursor& c) { kobk::readSingle32(c, value); });
    if (FAILED(hr))
        return hr;
    document->standard = value;
    // The same pairing as in setDrawingManualUpdate, taken the other way: a setting of 24 turns
    // manual update on, and 8 turns it off.
    document->manualUpdate = (value & (1u << 4)) != 0;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::getActiveSheetId(ULONG doc, ULONG* sheet) {
    ServerDocument* document = findDocument(doc);
    if (!document || !sheet)
        return document ? E_POINTER : E_INVALIDARG;
    *sheet = document->activeSheet;
    return S_OK;
}

HRESULT ServerDrawingManager::createSheet(ULONG doc, BSTR name, VARIANT_BOOL noMappingsYet,
                                          ULONG* sheet) {
    ServerDocument* document = findDocument(doc);
    if (!document || !sheet)
        return document ? E_POINTER : E_INVALIDARG;
    // The first sheet of a drawing without mappings becomes the active one.
    *sheet = document->nextSheet++;
    document->sheets[*sheet] = win::bstrToWide(name);
    // An active sheet of 0 means that there is none, so the first sheet is activated whatever the
    // caller says about mappings.
    if (noMappingsYet != VARIANT_FALSE || document->activeSheet == 0)
        document->activeSheet = *sheet;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::deleteSheet(ULONG doc, ULONG sheet, VARIANT_BOOL withViews) {
    ServerDocument* document = findDocument(doc);
    // The erase is also the test: it removes nothing when the sheet is unknown, and the call stops
    // before anything else changes.
    if (!document || !document->sheets.erase(sheet))
        return E_INVALIDARG;
    if (withViews != VARIANT_FALSE)
        document->eraseViewsOf(sheet);
    // The lowest id left takes over, or 0 when no sheet remains. With sheets 1, 2 and 3, deleting
    // the active sheet 2 makes sheet 1 active.
    if (document->activeSheet == sheet)
        document->activeSheet = document->sheets.empty() ? 0 : document->sheets.begin()->first;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::getSheetName(ULONG doc, ULONG sheet, BSTR* name) {
    ServerDocument* document = findDocument(doc);
    // This test must come first, because the operator[] below would add an empty sheet for an
    // unknown id.
    if (!document || !document->sheets.contains(sheet))
        return E_INVALIDARG;
    return serverrecords::answerText(name, document->sheets[sheet]);
}

HRESULT ServerDrawingManager::getDrawingViews(ULONG doc, ULONG sheet, VARIANT* ids) {
    ServerDocument* document = findDocument(doc);
    if (!document || !document->sheets.contains(sheet))
        return E_INVALIDARG;
    return serverrecords::answer(
        ids, [&](kobk::ByteCursor& c) { kobk::writeIdList(c, document->viewsOf(sheet)); });
}

HRESULT ServerDrawingManager::activateSheet(ULONG doc, ULONG sheet, const VARIANT* ids) {
    ServerDocument* document = findDocument(doc);
    if (!document || !document->sheets.contains(sheet))
        return E_INVALIDARG;
    kobk::IdList views;
    const HRESULT read = serverrecords::read(
        ids, [&](kobk::ByteCursor& c) { kobk::readIdList(c, views); }, true);
    if (FAILED(read))
        return read;
    // Set once the ids have been read and before any block is sent, so the sheet stays active even
    // if sending fails.
    document->activeSheet = sheet;
    // The views named, or else every dirty view of the sheet.
    if (views.empty())
        for (std::uint64_t id : document->viewsOf(sheet))
            if (document->views[id].dirty)
                views.push_back(id);
    // Views named by the caller are sent whether they are dirty or not, and may lie on another
    // sheet.
    return emitBlocks(*document, views);
}

HRESULT ServerDrawingManager::getUnresolvedFilesCount(ULONG doc, ULONG* count) {
    ServerDocument* document = findDocument(doc);
    if (!document || !count)
        return document ? E_POINTER : E_INVALIDARG;
    // Each model file looked at once, however many views show it.
    std::set<std::wstring> files;
    // Five views of two files leave two entries here, so a missing file counts once and not once
    // for each view.
    for (const auto& [id, view] : document->views)
        files.insert(view.data.fullFileName);
    *count = static_cast<ULONG>(
        std::count_if(files.begin(), files.end(),
                      [this](const std::wstring& file) { return !mModels.resolves(file); }));
    return S_OK;
}

HRESULT ServerDrawingManager::getOutOfDateReferences(ULONG doc, const VARIANT* ids,
                                                     SAFEARRAY** names) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    kobk::IdList views;
    const HRESULT read = serverrecords::read(
        ids, [&](kobk::ByteCursor& c) { kobk::readIdList(c, views); }, true);
    if (FAILED(read))
        return read;
    // An empty list asks about every view of the document.
    if (views.empty())
        for (const auto& [id, view] : document->views)
            views.push_back(id);
    // A model file changed since its view was computed; each file's time is
    // read once.
    std::map<std::wstring, std::int64_t> times;
    std::set<std::wstring> changed;
    for (std::uint64_t id : views) {
        // An id that matches no view is passed over without an error.
        const ServerView* view = document->findView(id);
        if (!view)
            continue;
        // try_emplace adds an entry only for a file not met before, and fresh tells whether it
        // did, so the file's time is fetched just that once.
        auto [time, fresh] = times.try_emplace(view->data.fullFileName);
        if (fresh)
            time->second = ModelLibrary::modified(time->first).time_since_epoch().count();
        // Any difference counts, so a model file replaced by an older one is reported too. The
        // model time is the one emitBlocks noted when it sent the view, and it is saved with the
        // document.
        if (time->second != view->modelTime)
            changed.insert(view->data.fullFileName);
    }
    return serverrecords::answerTexts(names, {changed.begin(), changed.end()});
}

HRESULT ServerDrawingManager::getFilesEnumerator(ULONG doc, SAFEARRAY** files) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    std::set<std::wstring> referenced;
    for (const auto& [id, view] : document->views)
        referenced.insert(view.data.fullFileName);
    // The body file is listed even when no view shows it. The set keeps it from appearing twice
    // when one does.
    if (!document->bodyFile.empty())
        referenced.insert(document->bodyFile);
    return serverrecords::answerTexts(files, {referenced.begin(), referenced.end()});
}

HRESULT ServerDrawingManager::getDrawingReferences(ULONG doc, const VARIANT* docIds,
                                                   VARIANT* references) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    kobk::DocumentIdList wanted;
    const HRESULT read = serverrecords::read(
        docIds, [&](kobk::ByteCursor& c) { kobk::readDocumentIdList(c, wanted); }, true);
    if (FAILED(read))
        return read;
    // One reference per model file, numbered from 1 in name order; the ids
    // asked for, or all.
    std::set<std::wstring> files;
    for (const auto& [id, view] : document->views)
        files.insert(view.data.fullFileName);
    std::vector<kobk::DrawingReference> list;
    std::uint32_t number = 0;
    // The number goes up for each file, before the filter, so a file has the same number whether
    // all were asked for or only some. With files A, B and C, asking for 3 returns C as number 3.
    // A new file that sorts earlier shifts the numbers after it.
    for (const std::wstring& file : files) {
        ++number;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), number) == wanted.end())
            continue;
        // A file that cannot be resolved is still listed, with its name but an empty path in the
        // second field.
        list.push_back({number, mModels.resolves(file) ? file : std::wstring(), file, L""});
    }
    return serverrecords::answer(
        references, [&](kobk::ByteCursor& c) { kobk::writeDrawingReferences(c, list); });
}

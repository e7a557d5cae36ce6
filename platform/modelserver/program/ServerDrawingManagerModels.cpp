// The drawing manager's model sources and bodies: model files and their
// representations, body files and overrides, selection sets, sketches,
// section participation, curve constraints and the features of edges.

#include "ServerDrawingManager.h"

#include "ServerRecords.h"
#include "ServerStatus.h"

#include "geomentobj/KoModelFileWriter.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/HoleFeatureData.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ThreadFeatureData.h"
#include "requests/kobk/ThreadInfo.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/ViewRecords.h"
#include "win/Utf16.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The one version this server knows for body files. loadDWGBody checks manifests against it as the
// number 10 x 218 + 0 = 2180, dumpViewBodyOverrides compares its major part, and getBrkQSKVersion
// answers it, so a change here moves all three together.
constexpr kobk::QSKVersion kBodyFileVersion{218, 0};

// Fills the caller's ReadEdge, whose destructor deletes the curve and thread. A read that fails
// halfway therefore still frees what it had put there, and callers can return early without
// cleaning up.
HRESULT readEdge(const VARIANT* record, ReadEdge& read) {
    return serverrecords::read(record,
                               [&](kobk::ByteCursor& c) { kobk::readEdgeInfo(c, read.edge); });
}

// The body files' version as a number: 10 x major + minor.
constexpr std::uint32_t kBodyFileNumber =
    10u * static_cast<std::uint32_t>(kBodyFileVersion.majorVersion) +
    static_cast<std::uint32_t>(kBodyFileVersion.minorVersion);

// Reads the body ids of selection sets and of section participation alike, so both take the same
// record layout.
HRESULT readIds(const VARIANT* record, kobk::IdList& ids) {
    return serverrecords::read(
        record, [&](kobk::ByteCursor& c) { kobk::readIdList(c, ids); }, true);
}

// A sketch record, checked by reading it whole; its curves are not kept.
HRESULT readSketch(const VARIANT* record) {
    // The sketch holds raw curve pointers that the reader allocates and this function must free.
    kobk::ViewSketchGeometries sketch;
    const HRESULT hr = serverrecords::read(
        record, [&](kobk::ByteCursor& c) { kobk::readViewSketchGeometries(c, sketch); });
    // Freed whether the read succeeded or not, since a record that fails partway may already have
    // yielded curves. That is why the result is kept in hr and returned only afterwards.
    for (KoGeCurve3d* curve : sketch.curves)
        delete curve;
    return hr;
}

// Filled by position: names, then the active one, for design views, positional representations and
// levels of detail. The order must follow the fields of KoDbModelRepInfos, or names end up under
// the wrong kind. getViewSourceDocInfo nests the same record in its own answer.
kobk::KoDbModelRepInfos repInfos(const KoModelRepresentations& r) {
    return {r.designViews.names,     r.designViews.active,   r.positionalReps.names,
            r.positionalReps.active, r.levelsOfDetail.names, r.levelsOfDetail.active};
}

// Builds the flag word from exactly one kind flag plus the optional flat-pattern and multi-body
// flags. A sheet metal model with a flat pattern and two bodies gives kSheetMetal, kHasFlatPattern
// and kMultiBody together.
std::uint32_t sourceFlags(const KoModelFile& model) {
    // Indexed by the numeric value of model.kind, so the entries must stay in the order of that
    // enumeration. A kind added there needs its entry here, or the lookup below reads past the end
    // of the table.
    static const std::uint32_t kKinds[] = {
        kobk::ViewSourceDocInfo::kPart,         kobk::ViewSourceDocInfo::kAssembly,
        kobk::ViewSourceDocInfo::kPresentation, kobk::ViewSourceDocInfo::kSheetMetal,
        kobk::ViewSourceDocInfo::kWeldment,     kobk::ViewSourceDocInfo::kVarletModel,
        kobk::ViewSourceDocInfo::kMoldryModel};
    std::uint32_t flags = kKinds[static_cast<int>(model.kind)];
    if (model.hasFlatPattern)
        flags |= kobk::ViewSourceDocInfo::kHasFlatPattern;
    // A single body does not set the flag; it takes two or more.
    if (model.bodies.size() > 1)
        flags |= kobk::ViewSourceDocInfo::kMultiBody;
    return flags;
}

// The radius of an arc edge of the model; 0 for any other edge.
double arcRadius(const KoModelFile& model, std::int32_t edgeId) {
    // Edge ids are looked for body by body, and the first body where the id is an arc with a known
    // start vertex decides. A body where the id is missing or names another shape does not end the
    // search.
    for (const KoModelBody& body : model.bodies) {
        // The radius is not stored with the edge but measured from its start vertex to the arc's
        // centre: a start at (3, 4, 0) around a centre at the origin gives 5.
        const KoModelEdge* edge = body.findEdge(edgeId);
        const KoModelVertex* start = edge ? body.findVertex(edge->startVertex) : nullptr;
        if (edge && start && edge->shape == KoModelEdgeShape::kArc)
            return start->point.distanceTo(edge->arcCenter);
    }
    // Zero stands for "no round edge"; roundEdgeOfView turns it into E_INVALIDARG.
    return 0.0;
}

} // namespace

HRESULT ServerDrawingManager::setModelSpaceDirty(ULONG doc, VARIANT_BOOL dirty) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // Compared with VARIANT_FALSE, so any non-zero value counts as true. The flag has no effect by
    // itself: the next successful loadDWGBody reads it to decide which views are out of date, then
    // clears it.
    document->modelSpaceDirty = dirty != VARIANT_FALSE;
    return S_OK;
}

// The manifest of a body dump is a model file naming the body files. What it
// held when loaded is what the views of the body file show until the next
// load; a manifest that does not read, or names body files of a version
// this server cannot read, leaves the bodies loaded before.
HRESULT ServerDrawingManager::loadDWGBody(ULONG doc, BSTR bodyFile) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // The path is kept exactly as the host spelled it, because views are matched to the body file
    // by comparing this text with their own file name.
    const std::wstring path = win::bstrToWide(bodyFile);
    if (const HRESULT pinned = mModels.pin(path,
                                           [](const KoModelFile& manifest) {
                                               // Only a newer manifest is refused: 2180 passes and
                                               // 2181 does not.
                                               return manifest.bodyVersion > kBodyFileNumber
                                                          ? E_INVALIDARG
                                                          : S_OK;
                                           });
        FAILED(pinned))
        return pinned;
    // Views of the bodies are out of date once the host said they changed.
    if (document->modelSpaceDirty)
        for (auto& [id, view] : document->views)
            if (view.data.fullFileName == path && !view.dirty) {
                // The document is told before the flag flips, so that what an open transaction
                // keeps of the view is its state before the change. Views already dirty are passed
                // over, as nothing changes for them.
                document->willChange(id);
                view.dirty = true;
            }
    // Reached only once the manifest is pinned. A failed load leaves the earlier path and the
    // dirty flag as they were, so a later successful load still marks the views.
    document->bodyFile = path;
    // Cleared so that loading again without a new setModelSpaceDirty does not put the same views
    // out of date a second time.
    document->modelSpaceDirty = false;
    return S_OK;
}

HRESULT ServerDrawingManager::isDWGBodyLoaded(ULONG doc, VARIANT_BOOL* result) {
    ServerDocument* document = findDocument(doc);
    // An unknown document is reported ahead of a null result: E_INVALIDARG if the document is
    // missing, E_POINTER if only the result is.
    if (!document || !result)
        return document ? E_POINTER : E_INVALIDARG;
    *result = document->bodyFile.empty() ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

HRESULT ServerDrawingManager::getModelRepInfos(BSTR modelFile, VARIANT* infos) {
    // The pointer is borrowed from mModels, and nothing here deletes it. No document is involved,
    // so any model file the library can load may be asked about.
    const KoModelFile* model = nullptr;
    if (const HRESULT loaded = mModels.load(win::bstrToWide(modelFile), &model); FAILED(loaded))
        return loaded;
    const kobk::KoDbModelRepInfos reps = repInfos(model->representations);
    return serverrecords::answer(infos,
                                 [&](kobk::ByteCursor& c) { kobk::writeModelRepInfos(c, reps); });
}

HRESULT ServerDrawingManager::getViewSourceDocInfo(BSTR modelFile, VARIANT* info) {
    const KoModelFile* model = nullptr;
    if (const HRESULT loaded = mModels.load(win::bstrToWide(modelFile), &model); FAILED(loaded))
        return loaded;
    // A model that loads but has no bodies gets its own status rather than a record, so an
    // answered record always describes at least one body.
    if (model->bodies.empty())
        return serverstatus::kDocumentEmpty;
    const KoModelRepresentations& r = model->representations;
    // Another record filled by position: the flags, then presentation views, members and weld
    // instances, and last the nested representation record. The order must follow the fields of
    // ViewSourceDocInfo.
    const kobk::ViewSourceDocInfo source{
        sourceFlags(*model), r.presentationViews.names, r.presentationViews.active,
        r.members.names,     r.members.active,          r.weldInstances,
        repInfos(r)};
    return serverrecords::answer(
        info, [&](kobk::ByteCursor& c) { kobk::writeViewSourceDocInfo(c, source); });
}

HRESULT ServerDrawingManager::getMemberFile(BSTR first, BSTR second, BSTR third, BSTR* memberFile) {
    // The member's own model file lies beside the factory's: <model>.<member>.kmodel.
    const std::wstring model = win::bstrToWide(first);
    // The three strings are the factory's model file, the member's name and a folder, which may be
    // empty.
    const std::wstring member = win::bstrToWide(second);
    const KoModelFile* factory = nullptr;
    if (const HRESULT loaded = mModels.load(model, &factory); FAILED(loaded))
        return loaded;
    // The member must be listed in the factory's own model file. Only the name is checked here;
    // whether the member's file exists is left to whoever opens it.
    const auto& members = factory->representations.members.names;
    if (std::find(members.begin(), members.end(), member) == members.end())
        return serverstatus::kMemberFileUnavailable;
    const std::wstring folder = win::bstrToWide(third);
    // Drops the extension. With parts/bolt.kmodel and member M8, an empty folder gives
    // parts/bolt.M8.kmodel, while the folder out/ gives out/bolt.M8.kmodel. The folder is joined
    // as it stands, so it must bring its own trailing separator. If base has no slash, npos + 1
    // wraps to 0 and the whole of base is used as the name.
    const std::wstring base = model.substr(0, model.rfind(L'.'));
    return serverrecords::answerText(
        memberFile, (folder.empty() ? base : folder + base.substr(base.rfind(L'/') + 1)) + L"." +
                        member + L".kmodel");
}

// The parameter fullName goes both ways: it brings in the kind of representation and takes out the
// finished name, so it must hold a valid string or null on entry.
HRESULT ServerDrawingManager::getFullDocumentName(BSTR model, BSTR representation, BSTR* fullName) {
    if (!fullName)
        return E_POINTER;
    const std::wstring file = win::bstrToWide(model);
    // The model is only resolved, not loaded. The representation is therefore not looked up in it,
    // and the name is formatted from the text as given.
    if (!mModels.resolves(file))
        return serverstatus::kSourceCannotOpen;
    // Both texts are copied out before the answer is written, because the answer replaces the very
    // string that held the kind.
    const std::wstring rep = win::bstrToWide(representation);
    // What came in names the kind of representation; empty means none.
    const std::wstring kind = win::bstrToWide(*fullName);
    // For a.kmodel, the representation Front and the kind View give a.kmodel<View:Front>, and
    // without a kind a.kmodel<Front>. An empty representation gives the file alone, and the kind
    // is then ignored.
    return serverrecords::answerText(
        fullName,
        rep.empty() ? file : file + L"<" + (kind.empty() ? L"" : kind + L":") + rep + L">");
}

HRESULT ServerDrawingManager::disableGlobalStyles(VARIANT_BOOL disable) {
    // Held once for the whole manager, not for each document.
    mGlobalStylesDisabled = disable != VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::addSelSet(ULONG doc, std::uint64_t set, const VARIANT* ids) {
    return storeSelSet(doc, set, ids, false);
}

HRESULT ServerDrawingManager::updateSelSet(ULONG doc, std::uint64_t set, const VARIANT* ids) {
    return storeSelSet(doc, set, ids, true);
}

// A selection set is named by its own handle; a new one takes a handle no
// set has, an update replaces the set of its handle or makes it (the host
// makes a new set when a full view becomes partial). The views that show it
// are out of date.
HRESULT ServerDrawingManager::storeSelSet(ULONG doc, std::uint64_t set, const VARIANT* ids,
                                          bool update) {
    // Handle 0 is refused for adding and updating alike, so no set is ever stored under it.
    ServerDocument* document = findDocument(doc);
    if (!document || set == 0)
        return E_INVALIDARG;
    kobk::IdList bodies;
    // Read into a local list first, so a record that does not read leaves the stored set and its
    // views untouched.
    if (const HRESULT read = readIds(ids, bodies); FAILED(read))
        return read;
    // Only an add minds an existing handle. The check must come before the store below, since
    // operator[] would silently replace the set.
    if (!update && document->selectionSets.contains(set))
        return E_INVALIDARG;
    document->selectionSets[set] = std::move(bodies);
    // Runs after the store, so a view already naming a handle that has only now been made is found
    // as well. The comparison is by address: it asks whether the set the view resolves to is this
    // very entry, not whether it holds equal ids.
    for (auto& [id, view] : document->views)
        if (document->selectionOf(view) == &document->selectionSets[set] && !view.dirty) {
            document->willChange(id);
            view.dirty = true;
        }
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::deleteSelSet(ULONG doc, std::uint64_t set) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // The erase doubles as the lookup: a count of 0 means no set had that handle, and the document
    // then gets no new revision.
    if (document->selectionSets.erase(set) == 0)
        return E_INVALIDARG;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::createViewSketch(ULONG doc, std::uint64_t view, const VARIANT* sketch,
                                               ULONG* sketchId) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    if (!sketchId)
        return E_POINTER;
    // Checked before an id is drawn, so a record that does not read uses up no sketch number and
    // stores nothing.
    if (const HRESULT read = readSketch(sketch); FAILED(read))
        return read;
    *sketchId = document->nextSketch++;
    // The record is kept as the bytes that came in, not as parsed geometry. Ids come from a
    // counter of the document and only rise, so they are not shared between its views, and the
    // highest id in a view is its newest sketch.
    found->sketches[*sketchId] = serverrecords::bytesOf(sketch);
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::editViewSketch(ULONG doc, std::uint64_t view, const VARIANT* sketch,
                                             VARIANT_BOOL) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // Besides refusing an edit with nothing to edit, this guards the rbegin() below, which must
    // not be dereferenced on an empty map.
    if (found->sketches.empty())
        return E_INVALIDARG;
    // The new record has to read whole before the old bytes are overwritten, so a failed edit
    // keeps the previous sketch. With sketches 1 and 4 in the view, 4 is replaced and keeps its
    // id.
    if (const HRESULT read = readSketch(sketch); FAILED(read))
        return read;
    // The view's latest sketch takes the new geometry.
    found->sketches.rbegin()->second = serverrecords::bytesOf(sketch);
    found->dirty = true;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::isValidSketchForSectionView(const VARIANT* curves,
                                                          VARIANT_BOOL* result) {
    if (!result)
        return E_POINTER;
    kobk::CurveList list;
    // The result is kept rather than returned at once, because curves read before a failure still
    // have to be freed and the answer still has to be set.
    const HRESULT hr = serverrecords::read(
        curves, [&](kobk::ByteCursor& c) { kobk::readCurveList(c, list); }, true);
    // A section line needs at least one curve, none of them missing.
    const bool valid = SUCCEEDED(hr) && !list.empty() &&
                       std::none_of(list.begin(), list.end(), [](auto* c) { return !c; });
    // Runs only after the validity test, which looks at the pointers. Missing curves are null
    // here, and deleting null does nothing.
    for (KoGeCurve3d* curve : list)
        delete curve;
    *result = valid ? VARIANT_TRUE : VARIANT_FALSE;
    // An empty list that reads properly gives success with VARIANT_FALSE; a record that does not
    // read gives its failure code, also with VARIANT_FALSE. Callers can thus tell "not valid" from
    // "not readable".
    return hr;
}

HRESULT ServerDrawingManager::changeSectionParticipation(ULONG doc, std::uint64_t view,
                                                         const VARIANT* ids, BYTE participation,
                                                         VARIANT_BOOL) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // The ids are read whole before the first is applied, so a bad record changes no body's
    // participation.
    kobk::IdList bodies;
    if (const HRESULT read = readIds(ids, bodies); FAILED(read))
        return read;
    // Works as a merge: a body named again takes the new value, and bodies not in the list keep
    // theirs. After 5 and 7 are set to 1, a call with only 7 and value 0 leaves 5 at 1.
    for (std::uint64_t body : bodies)
        found->participation[body] = participation;
    found->dirty = true;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::isViewBodyStateDirty(ULONG doc, std::uint64_t view,
                                                   VARIANT_BOOL* result) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // Checked after the view, so an unknown document or view is reported even when the result
    // pointer is null too.
    if (!result)
        return E_POINTER;
    *result = found->bodyOverridesDirty ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ServerDrawingManager::computeViewBodyOverrides(ULONG doc, std::uint64_t view) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // The check comes before the flag is cleared: if the view's file does not resolve,
    // isViewBodyStateDirty goes on reporting the overrides as dirty. This flag is separate from
    // the view's own dirty flag, which stays as it is.
    if (!mModels.resolves(found->data.fullFileName))
        return serverstatus::kSourceUnresolved;
    found->bodyOverridesDirty = false;
    return S_OK;
}

HRESULT ServerDrawingManager::dumpViewBodyOverrides(ULONG doc, std::uint64_t view, BSTR file,
                                                    const VARIANT* version) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // The version arrives as a record and is judged before the model is loaded or a file written,
    // so a refused request leaves nothing on disk.
    kobk::QSKVersion asked;
    if (const HRESULT read = serverrecords::read(
            version, [&](kobk::ByteCursor& c) { kobk::readQSKVersion(c, asked); });
        FAILED(read))
        return read;
    // Only the major part is compared: any 218 or lower is accepted whatever its minor, and 219 is
    // refused.
    if (asked.majorVersion > kBodyFileVersion.majorVersion)
        return E_INVALIDARG; // a body-file version this server cannot write
    const KoModelFile* model = nullptr;
    if (const HRESULT loaded = mModels.load(found->data.fullFileName, &model); FAILED(loaded))
        return loaded;
    // The writer takes a UTF-8 path, hence the conversion from the wide text. Every kind of write
    // failure comes back as plain E_FAIL.
    return KoModelFileWriter::writeFile(win::toUtf8(win::bstrToWide(file)), *model).ok() ? S_OK
                                                                                         : E_FAIL;
}

HRESULT ServerDrawingManager::getBrkQSKVersion(VARIANT* version) {
    // Needs no document or view, as the answer is a constant.
    return serverrecords::answer(
        version, [](kobk::ByteCursor& c) { kobk::writeQSKVersion(c, kBodyFileVersion); });
}

HRESULT ServerDrawingManager::getBodyRevisionGuid(ULONG doc, std::uint64_t view, std::uint64_t body,
                                                  LONG index, VARIANT* guid) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    const KoModelFile* model = nullptr;
    if (const HRESULT loaded = mModels.load(found->data.fullFileName, &model); FAILED(loaded))
        return loaded;
    // A body of the view's model has a revision made of its id, the index
    // and the model file's time; any other body has none (flag 1).
    const bool known = model->findBody(body) != nullptr;
    // The time is read from the file on each call, so saving the model gives all its bodies new
    // revisions, even those whose shape stayed the same. The count has the same form as the one
    // updateConfigurations compares.
    const auto time = static_cast<std::uint64_t>(
        ModelLibrary::modified(found->data.fullFileName).time_since_epoch().count());
    // The answer is a flag byte, followed for a known body by fields of 4, 2, 2 and 8 bytes, the
    // 16 bytes of a GUID. An unknown body is still a successful call, whose record is the single
    // byte 1.
    return serverrecords::answer(guid, [&](kobk::ByteCursor& c) {
        c.write(static_cast<std::uint8_t>(known ? 0 : 1));
        if (!known)
            return;
        // The low half of the id comes first and part of its upper half after the index: body
        // 0x0000000500000007 with index 3 writes 7, 3, 5 and then the time.
        c.write(static_cast<std::uint32_t>(body));
        c.write(static_cast<std::uint16_t>(index));
        c.write(static_cast<std::uint16_t>(body >> 32));
        c.write(time);
    });
}

HRESULT ServerDrawingManager::addCurveConstraint(ULONG doc, std::uint64_t view, std::uint64_t value,
                                                 const VARIANT* edge, LONG* constraint) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    if (!constraint)
        return E_POINTER;
    // Owns the curve only until this method returns, so nothing stored in the view may point into
    // it.
    ReadEdge read;
    if (const HRESULT hr = readEdge(edge, read); FAILED(hr))
        return hr;
    ServerCurveConstraint made;
    made.value = value;
    made.edgeId = read.edge.edgeId;
    // The curve is therefore turned into record bytes, which outlive the edge and which getCurve
    // later hands back unchanged.
    kobk::ByteCursor curve;
    kobk::writeCurve(curve, read.edge.curve);
    made.curveRecord.assign(curve.data(), curve.data() + curve.size());
    made.status = read.edge.curve ? 1 : 2; // 1 constrained, 2 without geometry
    *constraint = document->nextConstraint++;
    // The number comes from a counter of the document, but the constraint is stored in its view.
    // The other constraint calls must name the same view again to find it.
    found->constraints[*constraint] = std::move(made);
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::getCurve(ULONG doc, std::uint64_t view, LONG constraint,
                                       VARIANT* curve) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // Looked up in this view alone: a number given out for another view of the same document is
    // unknown here.
    auto it = found->constraints.find(constraint);
    if (it == found->constraints.end())
        return E_INVALIDARG;
    return serverrecords::answer(curve, [&](kobk::ByteCursor& c) {
        c.append(it->second.curveRecord.data(), it->second.curveRecord.size());
    });
}

HRESULT ServerDrawingManager::removeCurveConstraint(ULONG doc, std::uint64_t view,
                                                    LONG constraint) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // The erase count tells whether the constraint was there, so removing it twice fails the
    // second time without giving the document a new revision.
    if (!found->constraints.erase(constraint))
        return E_INVALIDARG;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::getEdgeIds(ULONG doc, std::uint64_t view, LONG constraint,
                                         VARIANT* edgeIds) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    auto it = found->constraints.find(constraint);
    if (it == found->constraints.end())
        return E_INVALIDARG;
    // Written as the caller's value, a count and the edge ids. A constraint is made from one edge,
    // so the count is always 1.
    return serverrecords::answer(edgeIds, [&](kobk::ByteCursor& c) {
        c.write(it->second.value);
        c.write(std::int32_t{1});
        c.write(it->second.edgeId);
    });
}

HRESULT ServerDrawingManager::getCurveConstraintStatus(ULONG doc, std::uint64_t view,
                                                       LONG constraint, VARIANT* status) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    auto it = found->constraints.find(constraint);
    if (it == found->constraints.end())
        return E_INVALIDARG;
    // The status is the one fixed when the constraint was added, 1 or 2; it is not worked out
    // again from the model.
    return serverrecords::answer(status, [&](kobk::ByteCursor& c) { c.write(it->second.status); });
}

HRESULT ServerDrawingManager::setFaceId(ULONG doc, std::uint64_t view, LONG first, LONG second) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // Pairs pile up in the order they were sent: a repeated call adds another entry instead of
    // replacing an earlier one.
    found->faceIds.emplace_back(first, second);
    return S_OK;
}

HRESULT ServerDrawingManager::fixupBodyOccInfo(ULONG doc, BSTR text) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // The new text replaces the previous one whole; nothing is merged.
    document->occurrenceInfo = win::bstrToWide(text);
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::updateConfigurations(ULONG doc) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    // Views whose model file changed since they were computed are out of date.
    mModels.forget();
    std::map<std::wstring, std::int64_t> times; // each file's time read once
    for (auto& [id, view] : document->views) {
        // For each path try_emplace succeeds only once. With three views of one file, the first
        // reads its time and the other two compare with that same value, so they cannot disagree
        // if the file is saved meanwhile.
        auto [time, fresh] = times.try_emplace(view.data.fullFileName);
        if (fresh)
            time->second = ModelLibrary::modified(time->first).time_since_epoch().count();
        // Tests for a different time, not a later one, so a file replaced by an older copy also
        // puts its views out of date.
        if (time->second != view.modelTime && !view.dirty) {
            document->willChange(id);
            view.dirty = true;
        }
    }
    return S_OK;
}

// The edge record sent with a view, and its radius in the view's model: the
// round edge that hole and thread queries are asked about.
HRESULT ServerDrawingManager::roundEdgeOfView(ULONG doc, std::uint64_t view, const VARIANT* edge,
                                              ReadEdge& read, double& radius) {
    // The steps run in a chain, each only if those before it succeeded, and the first failure is
    // what the caller gets. The edge is read into the caller's object, so its thread is still
    // there after the return, as getThreadFeatureData needs.
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    const KoModelFile* model = nullptr;
    HRESULT hr = findView(doc, view, document, found);
    if (SUCCEEDED(hr))
        hr = readEdge(edge, read);
    if (SUCCEEDED(hr))
        hr = mModels.load(found->data.fullFileName, &model);
    if (FAILED(hr))
        return hr;
    // The radius is taken from the model by the edge's id, not from the curve sent in the record.
    // A straight edge and an id the model does not have both end as E_INVALIDARG.
    radius = arcRadius(*model, read.edge.edgeId);
    return radius > 0.0 ? S_OK : E_INVALIDARG;
}

HRESULT ServerDrawingManager::getHoleFeatureData(ULONG doc, std::uint64_t view, std::uint64_t,
                                                 const VARIANT* edge, VARIANT* data) {
    ReadEdge read;
    double radius = 0.0;
    if (const HRESULT hr = roundEdgeOfView(doc, view, edge, read, radius); FAILED(hr))
        return hr;
    // A round edge is the rim of a plain drilled hole.
    kobk::HoleFeatureData hole;
    // The name is made up from the edge id, so edge 17 is always Hole17.
    hole.name = L"Hole" + std::to_wstring(read.edge.edgeId);
    hole.diameter = 2.0 * radius;
    // 2 x acos(0) is pi, so this is 118 degrees in radians, about 2.06.
    hole.drillPointAngle = 2.0 * std::acos(0.0) * 118.0 / 180.0;
    hole.flags = kobk::HoleFeatureData::kFlatBottom;
    return serverrecords::answer(data,
                                 [&](kobk::ByteCursor& c) { kobk::writeHoleFeatureData(c, hole); });
}

HRESULT ServerDrawingManager::getThreadFeatureData(ULONG doc, std::uint64_t view, std::uint64_t,
                                                   const VARIANT* edge, VARIANT* data) {
    ReadEdge read;
    double radius = 0.0;
    if (const HRESULT hr = roundEdgeOfView(doc, view, edge, read, radius); FAILED(hr))
        return hr;
    // Only an edge that came with its thread has thread data.
    if (!read.edge.threadInfo)
        return E_INVALIDARG;
    // Of the thread that came with the edge only its presence counts. The figures below are all
    // derived from the radius of the model's edge, and the type and flags are fixed.
    kobk::ThreadFeatureData thread;
    thread.flags = kobk::ThreadFeatureData::kMetric | kobk::ThreadFeatureData::kRightHanded;
    // The edge is taken as the major diameter and the limits are fixed shares of it: a radius of
    // 0.5 gives a major diameter of 0.98 to 1.0 and a minor one of 0.83 to 0.85.
    thread.majorDiameterMax = 2.0 * radius;
    thread.majorDiameterMin = 2.0 * radius * 0.98;
    thread.minorDiameterMax = 2.0 * radius * 0.85;
    thread.minorDiameterMin = 2.0 * radius * 0.83;
    thread.threadType = L"ISO Metric profile";
    // M sizes count whole millimetres, so the factor 20 doubles the radius and takes lengths as
    // centimetres. Adding 0.5 before the cut rounds to the nearest: radius 0.5 gives 10.5 and so
    // M10, and 0.125 gives 3.0 and so M3.
    thread.nominalSize = L"M" + std::to_wstring(static_cast<int>(20.0 * radius + 0.5));
    return serverrecords::answer(
        data, [&](kobk::ByteCursor& c) { kobk::writeThreadFeatureData(c, thread); });
}

/*
 * Tracks for one drawing which views are dirty or unresolved, and whether the bodies last dumped
 * to disk still match the model space or the active Merrow design. The model-space side compares
 * two lists of body records: mSnapshot, read again on demand by refreshSnapshot, and mDumped, set
 * when dumpToSAB succeeds. The Merrow side compares the source and its revision with those of its
 * last good dump, so a source must be made active before dumpMerrowToSAB. Both dumps write under
 * one private folder, which the destructor removes.
 */
#include "velmirobj/KoDbViewRepModelSpaceViewMgr.h"

#include "geomentobj/KoDbBodyEntity.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "win/Paths.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>

namespace {

// A folder of its own for each manager of the process: a database's address
// may come back for another drawing once the first is gone.
std::string dumpFolder() {
    // The process id separates running programs and the counter separates managers within one: the
    // second manager of process 42 gets BodyDump-42-2/. The counter is atomic, so two threads
    // cannot draw the same number.
    static std::atomic<unsigned> made{0};
    const std::string temp = win::userTempFolder();
    if (temp.empty())
        return {};
    return temp + "BodyDump-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + "/";
}

} // namespace

// Both dumps are built from mFolder, so the class must declare mFolder before them: members are
// initialised in order of declaration, whatever the order written here.
KoDbViewRepModelSpaceViewMgr::KoDbViewRepModelSpaceViewMgr(KoDbDatabase* database, KoString key)
    : mDatabase(database), mKey(std::move(key)), mFolder(dumpFolder()),
      mModelSpaceDump(mFolder, "ModelSpace"), mMerrowDump(mFolder, "Merrow") {}

KoDbViewRepModelSpaceViewMgr::~KoDbViewRepModelSpaceViewMgr() {
    // Only a folder this user alone can enter is ours to take away.
    if (mFolder.empty() || !std::filesystem::is_directory(mFolder) ||
        !KoDbViewRepBodyDump::makePrivate(mFolder))
        return;
    // Removal is best effort: the overload taking an error code reports a file system failure
    // there instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

const KoDbViewRepModelSpaceViewMgr::ViewState*
KoDbViewRepModelSpaceViewMgr::find(const KoDbObjectId& viewRepId) const {
    auto found = mViews.find(viewRepId);
    return found == mViews.end() ? nullptr : &found->second;
}

// A view with no entry counts as clean; the second argument has no effect on the answer.
bool KoDbViewRepModelSpaceViewMgr::isModelSpaceViewDirty(const KoDbObjectId& viewRepId,
                                                         bool) const {
    const ViewState* view = find(viewRepId);
    return view && view->dirty;
}

bool KoDbViewRepModelSpaceViewMgr::isMerrowViewDirty(const KoDbObjectId& viewRepId) const {
    return isModelSpaceViewDirty(viewRepId, false);
}

// Static, so it goes through the map to the manager of the view's own database. With no manager or
// no entry the view counts as resolved.
bool KoDbViewRepModelSpaceViewMgr::isModelSpaceViewUnresolved(const KoDbObjectId& viewRepId, bool) {
    const KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(viewRepId.database(), false);
    const ViewState* view = manager ? manager->find(viewRepId) : nullptr;
    return view && view->unresolved;
}

bool KoDbViewRepModelSpaceViewMgr::isMerrowViewUnresolved(const KoDbObjectId& viewRepId) {
    return isModelSpaceViewUnresolved(viewRepId, false);
}

// Indexing creates the entry on first use, so even setting false starts tracking the view, with
// its other state at the default.
void KoDbViewRepModelSpaceViewMgr::setViewDirty(const KoDbObjectId& viewRepId, bool dirty) {
    mViews[viewRepId].dirty = dirty;
}

void KoDbViewRepModelSpaceViewMgr::setViewUnresolved(const KoDbObjectId& viewRepId,
                                                     bool unresolved) {
    mViews[viewRepId].unresolved = unresolved;
}

void KoDbViewRepModelSpaceViewMgr::updateModelSpaceViewSnapshot(const KoDbObjectIdArray& ids) {
    markUpToDate(ids);
    mSnapshotUpdates.push_back({false, ids});
}

void KoDbViewRepModelSpaceViewMgr::updateMerrowViewSnapshot(const KoDbObjectIdArray& ids) {
    markUpToDate(ids);
    mSnapshotUpdates.push_back({true, ids});
}

// Looks up without indexing, so views not tracked yet gain no entry. The unresolved state is left
// as it was.
void KoDbViewRepModelSpaceViewMgr::markUpToDate(const KoDbObjectIdArray& ids) {
    for (const KoDbObjectId& id : ids)
        if (auto found = mViews.find(id); found != mViews.end())
            found->second.dirty = false;
}

Vorn::ErrorStatus KoDbViewRepModelSpaceViewMgr::getAllViewReps(KoDbDatabase* database,
                                                               KoDbObjectIdArray& viewRepIds, bool,
                                                               bool) {
    viewRepIds.removeAll();
    return KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(database, viewRepIds);
}

// A view rep that cannot be opened for read is left out, so the list may be shorter than the
// drawing's set of model-space views.
void KoDbViewRepModelSpaceViewMgr::getAllModelSpaceViews(KoDbObjectIdArray& viewRepIds) const {
    KoDbObjectIdArray all;
    getAllViewReps(mDatabase, all, false, false);
    viewRepIds.removeAll();
    for (const KoDbObjectId& id : all) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() == Vorn::eOk && viewRep->sourceType() == KoDbViewRep::kModelSpace)
            viewRepIds.append(id);
    }
}

// Takes a fresh snapshot of its own, so the answer is current and neither mSnapshot nor its update
// flag changes.
bool KoDbViewRepModelSpaceViewMgr::containBody() const {
    KoDbViewRepModelSpaceBodyOccurrenceSnapshot now;
    return now.take(mDatabase) && !now.getBodyRecords().empty();
}

bool KoDbViewRepModelSpaceViewMgr::isValidMSselection(const KoDbObjectIdArray& ids) const {
    KoDbViewRepModelSpaceBodyOccurrenceSnapshot now;
    // The empty selection needs its own test, since all_of over no ids would answer true.
    if (ids.isEmpty() || !now.take(mDatabase))
        return false;
    const auto& records = now.getBodyRecords();
    return std::all_of(ids.begin(), ids.end(), [&](const KoDbObjectId& id) {
        return std::any_of(records.begin(), records.end(),
                           [&](const auto& record) { return record.bodyObjId() == id; });
    });
}

// Requests accumulate: passing false after true does not withdraw the pending update, which stands
// until refreshSnapshot has run.
void KoDbViewRepModelSpaceViewMgr::setSnapshotNeedUpdate(bool needUpdate) {
    mSnapshotNeedsUpdate = mSnapshotNeedsUpdate || needUpdate;
}

void KoDbViewRepModelSpaceViewMgr::refreshSnapshot() {
    if (!mSnapshotNeedsUpdate && mSnapshot)
        return;
    KoDbViewRepModelSpaceBodyOccurrenceSnapshot taken;
    if (taken.take(mDatabase))
        mSnapshot = std::move(taken);
    else
        mSnapshot.reset();
    // Cleared even when the model space could not be read; mSnapshot is then empty, which by
    // itself makes the next call try again.
    mSnapshotNeedsUpdate = false;
}

// The pointer leads into mSnapshot, so do not keep it across a later call that may refresh the
// snapshot.
const KoDbViewRepModelSpaceBodyOccurrenceSnapshot*
KoDbViewRepModelSpaceViewMgr::getOccurrenceSnapshot() {
    refreshSnapshot();
    return mSnapshot ? &*mSnapshot : nullptr;
}

bool KoDbViewRepModelSpaceViewMgr::isModelSpaceSnapshotOutOfDate() {
    refreshSnapshot();
    // Records are compared in order by id and revision, so an added, removed, reordered or changed
    // body counts. A body dumped at revision 3 and now at 4 makes the dump out of date, as does
    // having no dump or no readable model space.
    return !mSnapshot || !mDumped || mSnapshot->getBodyRecords() != *mDumped;
}

KoString KoDbViewRepModelSpaceViewMgr::manifestFilePath() const {
    return KoString::fromUtf8(mModelSpaceDump.manifestPath());
}

KoString KoDbViewRepModelSpaceViewMgr::merrowManifestFilePath() const {
    return KoString::fromUtf8(mMerrowDump.manifestPath());
}

Vorn::ErrorStatus KoDbViewRepModelSpaceViewMgr::dumpToSAB(bool all,
                                                          const KoDbObjectIdArray& changedBodies,
                                                          std::uint32_t version) {
    refreshSnapshot();
    if (!mSnapshot)
        return Vorn::eInvalidId;
    // The bodies stay open for read while they are written.
    std::vector<std::unique_ptr<KoDbObjectPointer<KoDbBodyEntity>>> opened;
    std::vector<KoDbViewRepBodyDump::Body> bodies;
    Revisions dumped;
    for (const KoDbViewRepModelSpaceBodyRecord& record : mSnapshot->getBodyRecords()) {
        auto body = std::make_unique<KoDbObjectPointer<KoDbBodyEntity>>(record.bodyObjId(),
                                                                        KoDbOpenMode::kForRead);
        if ((*body).openStatus() != Vorn::eOk || !(*body)->hasBody())
            continue;
        const KoDbBodyEntity& entity = *body->object();
        bodies.push_back(
            {entity.handle().value(), entity.revision(), &entity.body(), &entity.bodyFileText()});
        // Records the revision read from the open body, not the one in the snapshot, so mDumped
        // describes what was handed to the writer.
        dumped.emplace_back(record.bodyObjId(), entity.revision());
        opened.push_back(std::move(body));
    }
    std::set<std::uint64_t> rewrite;
    for (const KoDbObjectId& id : changedBodies)
        rewrite.insert(id.handle().value());
    const Vorn::ErrorStatus status = mModelSpaceDump.write(bodies, all, rewrite, version);
    if (status != Vorn::eOk)
        return status;
    // Reached only after a successful write; a failed one keeps the previous mDumped as the basis
    // for comparison.
    mDumped = std::move(dumped);
    // Forces a new reading before the next comparison. If the snapshot held a body at revision 3
    // but it was dumped at 4, the old snapshot would differ from mDumped although the dump is
    // current.
    mSnapshotNeedsUpdate = true;
    return Vorn::eOk;
}

// A path already known gives back its existing source. The manager owns the sources through unique
// pointers, so their addresses hold while the map grows, which mActiveMerrow and mDumpedMerrow
// rely on.
KoMemMerrowSource* KoDbViewRepModelSpaceViewMgr::addMemMerrowSource(const KoString& path) {
    auto& source = mMerrowSources[path];
    if (!source)
        source = std::make_unique<KoMemMerrowSource>(path);
    return source.get();
}

KoMemMerrowSource* KoDbViewRepModelSpaceViewMgr::getMemMerrowSource(const KoString& path) const {
    const auto found = mMerrowSources.find(path);
    return found == mMerrowSources.end() ? nullptr : found->second.get();
}

void KoDbViewRepModelSpaceViewMgr::setActiveMerrowSource(KoMemMerrowSource* source) {
    mActiveMerrow = source;
}

bool KoDbViewRepModelSpaceViewMgr::isMerrowSnapshotOutOfDate(
    const KoMemMerrowSource* source) const {
    // The source is compared by address, then by revision: dumped at 5 and now at 6 is out of
    // date. Null is never out of date.
    return source && (source != mDumpedMerrow || source->revision() != mDumpedMerrowRevision);
}

Vorn::ErrorStatus KoDbViewRepModelSpaceViewMgr::dumpMerrowToSAB(bool all) {
    if (!mActiveMerrow)
        return Vorn::eNullObject;
    std::vector<KoDbViewRepBodyDump::Body> bodies;
    // Bodies and their file texts are matched by index, so the source must keep both lists in
    // step. Each body carries the revision of the whole design.
    const auto& designBodies = mActiveMerrow->bodies();
    for (std::size_t i = 0; i < designBodies.size(); ++i)
        bodies.push_back({designBodies[i].id, mActiveMerrow->revision(), &designBodies[i],
                          &mActiveMerrow->bodyFileTexts()[i]});
    // Another design's bodies of the same ids are other bodies.
    const bool other = mActiveMerrow != mDumpedMerrow;
    // If design P was dumped last and Q is now active, other is true and a full dump is requested
    // even when all is false.
    const Vorn::ErrorStatus status = mMerrowDump.write(bodies, all || other, {}, 0);
    if (status != Vorn::eOk)
        return status;
    mDumpedMerrow = mActiveMerrow;
    mDumpedMerrowRevision = mActiveMerrow->revision();
    return Vorn::eOk;
}

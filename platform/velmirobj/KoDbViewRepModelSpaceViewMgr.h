#pragma once
// The model-space view manager of one host database: what the library keeps
// about the drawing views whose source is the drawing's own model space (type
// 3) or a Merrow design (type 2).
//
// - Per view rep, whether the view is out of date and whether its source is
//   lost, as the library's callers set them; a view nothing was said of is
//   up to date and resolved. Updating a view's snapshot makes it up to date.
// - The occurrence snapshot: the bodies of the model space as the manager
//   last looked at them. It is taken again at the next look after the
//   caller says the snapshot needs an update, after each dump, and the first
//   time; the stand-in has no reactor on the model space.
// - The body dumps of the model space and of the active Merrow design, each
//   into its own manifest (KoDbViewRepBodyDump.h) in a folder only the user
//   can enter, removed with the manager. The model space is out of date when
//   its bodies (or what a dump shows of them) are not those of the last
//   model-space dump; a Merrow design when it is not the one last dumped, as
//   it was then.
// - The in-memory Merrow sources of the document, by path, and the active one.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"
#include "velmirobj/KoDbViewRepBodyDump.h"
#include "velmirobj/KoDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "velmirobj/KoMemMerrowSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbViewRepModelSpaceViewMgrContext;

class KoDbViewRepModelSpaceViewMgr {
public:
    KoDbViewRepModelSpaceViewMgr(KoDbDatabase* database, KoString key);
    ~KoDbViewRepModelSpaceViewMgr();
    KoDbViewRepModelSpaceViewMgr(const KoDbViewRepModelSpaceViewMgr&) = delete;
    KoDbViewRepModelSpaceViewMgr& operator=(const KoDbViewRepModelSpaceViewMgr&) = delete;

    KoDbDatabase* database() const { return mDatabase; }
    const KoString& key() const { return mKey; }

    // The snapshot flag asks the library to compare with a fresh snapshot of
    // the model space first; the stand-in's state is set, not computed, so
    // both forms answer it.
    bool isModelSpaceViewDirty(const KoDbObjectId& viewRepId, bool refreshSnapshot) const;
    bool isMerrowViewDirty(const KoDbObjectId& viewRepId) const;
    // Through the manager of the view rep's database; false when it has none.
    static bool isModelSpaceViewUnresolved(const KoDbObjectId& viewRepId, bool refreshSnapshot);
    static bool isMerrowViewUnresolved(const KoDbObjectId& viewRepId);

    void setViewDirty(const KoDbObjectId& viewRepId, bool dirty);
    void setViewUnresolved(const KoDbObjectId& viewRepId, bool unresolved);
    // The views were computed from the bodies of the last dump. Each call
    // is kept, in order, for tests (snapshotUpdates).
    void updateModelSpaceViewSnapshot(const KoDbObjectIdArray& viewRepIds);
    void updateMerrowViewSnapshot(const KoDbObjectIdArray& viewRepIds);
    struct SnapshotUpdate {
        bool merrow = false;
        KoDbObjectIdArray viewRepIds;
    };
    const std::vector<SnapshotUpdate>& snapshotUpdates() const { return mSnapshotUpdates; }

    // The database's views of its model space (source type 3), in the
    // database's order; the list is emptied first.
    void getAllModelSpaceViews(KoDbObjectIdArray& viewRepIds) const;
    // Every view rep of the database; the flags (erased views, views of
    // other spaces) add none in the stand-in. The list is emptied first.
    static Vorn::ErrorStatus getAllViewReps(KoDbDatabase* database, KoDbObjectIdArray& viewRepIds,
                                            bool includeErased, bool otherSpaces);
    // The model space holds a solid, surface or region.
    bool containBody() const;
    // Each id, and at least one, is a body of the model space that a view
    // can show.
    bool isValidMSselection(const KoDbObjectIdArray& ids) const;
    // The folder of the document's Merrow designs.
    const KoString& directory() const { return mDirectory; }
    void setDirectory(const KoString& directory) { mDirectory = directory; }

    // The snapshot is taken again at the next look.
    void setSnapshotNeedUpdate(bool needUpdate);
    bool isModelSpaceSnapshotOutOfDate();
    // Null when the model space cannot be read.
    const KoDbViewRepModelSpaceBodyOccurrenceSnapshot* getOccurrenceSnapshot();
    // The manifest of the model-space dump; empty when the user has no
    // private folder.
    KoString manifestFilePath() const;
    // Dumps the snapshot's bodies: every body anew when 'all' is set, else
    // the bodies that changed since the last dump and the changed bodies
    // named. The version (10 x major + minor, 0 for none) goes into the
    // manifest. 0, or the dump's failure status with the last dump kept.
    Vorn::ErrorStatus dumpToSAB(bool all, const KoDbObjectIdArray& changedBodies,
                                std::uint32_t version);

    KoMemMerrowSource* addMemMerrowSource(const KoString& path);
    KoMemMerrowSource* getMemMerrowSource(const KoString& path) const;
    void setActiveMerrowSource(KoMemMerrowSource* source);
    KoMemMerrowSource* activeMerrowSource() const { return mActiveMerrow; }
    // False for null.
    bool isMerrowSnapshotOutOfDate(const KoMemMerrowSource* source) const;
    KoString merrowManifestFilePath() const;
    // Dumps the active source's bodies, every one anew when 'all' is set.
    // eNullObject without active source.
    Vorn::ErrorStatus dumpMerrowToSAB(bool all);

    // The request context the manager works in (null: none), switched by
    // KoDbViewRepModelSpaceViewMgrContextSwitcher.
    const KoDbViewRepModelSpaceViewMgrContext* currentContext() const { return mContext; }

private:
    friend class KoDbViewRepModelSpaceViewMgrContextSwitcher;

    struct ViewState {
        bool dirty = false;
        bool unresolved = false;
    };
    using Revisions = std::vector<KoDbViewRepModelSpaceBodyRecord>;

    const ViewState* find(const KoDbObjectId& viewRepId) const;
    void markUpToDate(const KoDbObjectIdArray& viewRepIds);
    void refreshSnapshot();

    KoDbDatabase* mDatabase;
    KoString mKey;
    KoString mDirectory;
    std::map<KoDbObjectId, ViewState> mViews;

    std::string mFolder;
    KoDbViewRepBodyDump mModelSpaceDump;
    KoDbViewRepBodyDump mMerrowDump;

    std::optional<KoDbViewRepModelSpaceBodyOccurrenceSnapshot> mSnapshot;
    bool mSnapshotNeedsUpdate = true;
    // The snapshot's records of the last model-space dump; none before one.
    std::optional<Revisions> mDumped;

    std::map<KoString, std::unique_ptr<KoMemMerrowSource>> mMerrowSources;
    KoMemMerrowSource* mActiveMerrow = nullptr;
    // The source of the last Merrow dump and its revision then.
    const KoMemMerrowSource* mDumpedMerrow = nullptr;
    std::uint64_t mDumpedMerrowRevision = 0;

    std::vector<SnapshotUpdate> mSnapshotUpdates;
    const KoDbViewRepModelSpaceViewMgrContext* mContext = nullptr;
};

#pragma once
// The model-space view manager of one host database: what the library keeps
// about the drawing views whose source is the drawing's own model space (type
// 3) or a Merrow design (type 2). The stand-in keeps, per view rep, whether
// the view is out of date and whether its source is lost, as tests or the
// library's own callers set them; a view nothing was said of is up to date
// and resolved.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"

#include <map>
#include <vector>

class KoDbDatabase;
class KoDbViewRepModelSpaceViewMgrContext;

class KoDbViewRepModelSpaceViewMgr {
public:
    KoDbViewRepModelSpaceViewMgr(KoDbDatabase* database, KoString key)
        : mDatabase(database), mKey(std::move(key)) {}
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

    // The manifests listing the dumped bodies of the model space and of the
    // active Merrow source: files of the user's private temporary folder,
    // one pair per process and database (empty without such a folder).
    KoString manifestFilePath() const;
    KoString merrowManifestFilePath() const;
    // The views were computed from the current snapshot: they are up to
    // date. Each call is kept, in order, for tests (snapshotUpdates).
    void updateModelSpaceViewSnapshot(const KoDbObjectIdArray& viewRepIds);
    void updateMerrowViewSnapshot(const KoDbObjectIdArray& viewRepIds);
    struct SnapshotUpdate {
        bool merrow = false;
        KoDbObjectIdArray viewRepIds;
    };
    const std::vector<SnapshotUpdate>& snapshotUpdates() const { return mSnapshotUpdates; }

    // The request context the manager works in (null: none), switched by
    // KoDbViewRepModelSpaceViewMgrContextSwitcher.
    const KoDbViewRepModelSpaceViewMgrContext* currentContext() const { return mContext; }

private:
    friend class KoDbViewRepModelSpaceViewMgrContextSwitcher;

    struct ViewState {
        bool dirty = false;
        bool unresolved = false;
    };
    const ViewState* find(const KoDbObjectId& viewRepId) const;

    KoDbDatabase* mDatabase;
    KoString mKey;
    std::map<KoDbObjectId, ViewState> mViews;
    std::vector<SnapshotUpdate> mSnapshotUpdates;
    const KoDbViewRepModelSpaceViewMgrContext* mContext = nullptr;
};

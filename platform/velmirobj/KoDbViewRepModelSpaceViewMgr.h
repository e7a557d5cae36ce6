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

class KoDbDatabase;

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

private:
    struct ViewState {
        bool dirty = false;
        bool unresolved = false;
    };
    const ViewState* find(const KoDbObjectId& viewRepId) const;

    KoDbDatabase* mDatabase;
    KoString mKey;
    std::map<KoDbObjectId, ViewState> mViews;
};

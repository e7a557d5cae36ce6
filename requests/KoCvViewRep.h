#pragma once
// The holder of one view's request context inside a view command: it makes
// the context the command's action needs and owns it. The command fills the
// description through the editor and the jigs, then prepares the request
// and hands the context to the request manager.
//
// The view's set-up before the command works on it (the back end's one-time
// preparation, the drawing and layout of a new view, the description of an
// edited one) comes with the request contexts' own work.

#include "kodb/KoDbObjectId.h"

#include <memory>

class KoCvViewRequestContext;

class KoCvViewRep {
public:
    // 1 base, 2 projected, 3 section, 4 detail; 0 and 5 (sketch) make no
    // new view: with a view rep id they edit it.
    enum CreateActionType : int {
        kNoAction = 0,
        kBase = 1,
        kProjected = 2,
        kSection = 3,
        kDetail = 4,
        kSketch = 5,
    };

    // 1 and 2: a base-and-projected context (a projected view's description
    // of type projected); 3 and 4: a cut context of a section or detail
    // view; any other action: an edit context of the view rep, none without one.
    explicit KoCvViewRep(CreateActionType action,
                         const KoDbObjectId& viewRepId = KoDbObjectId::kNull);
    // The edit form: no context for a null id.
    explicit KoCvViewRep(const KoDbObjectId& viewRepId);
    ~KoCvViewRep();
    KoCvViewRep(const KoCvViewRep&) = delete;
    KoCvViewRep& operator=(const KoCvViewRep&) = delete;

    KoCvViewRequestContext* viewRequestContext() const { return mContext.get(); }

    // Stores the drawing's server drawing in the context, made and opened
    // for a new base view. 0; 2 without a context, a description or a server
    // drawing, and for model-space and Merrow sources, whose manifests come
    // with the body sources.
    int prepareRequest();

private:
    std::unique_ptr<KoCvViewRequestContext> mContext;
};

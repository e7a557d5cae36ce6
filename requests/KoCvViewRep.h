#pragma once
// The holder of one view's request context inside a view command: it makes
// the context the command's action needs, owns it, prepares the view before
// the command works on it (the back end's one-time set-up, the drawing and
// layout of a new view, the description of an edited one) and prepares the
// request before the command runs it.

#include <memory>

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoCvViewRequestContext;

class KoCvViewRep {
public:
    // 1 base, 2 projected, 3 section, 4 detail; any other action edits the
    // view rep given, and makes no context without one.
    enum CreateActionType : int {
        kNoAction = 0,
        kBase = 1,
        kProjected = 2,
        kSection = 3,
        kDetail = 4,
        kSketch = 5,
    };

    // 1 and 2: a base-and-projected context (a projected view's description
    // of the projected type); 3 and 4: a cut context of a section or detail
    // view; other actions: an edit context of the view rep.
    explicit KoCvViewRep(CreateActionType action,
                         const KoDbObjectId& viewRepId = KoDbObjectId::kNull);
    // The edit form: no context for a null id.
    explicit KoCvViewRep(const KoDbObjectId& viewRepId);
    ~KoCvViewRep();
    KoCvViewRep(const KoCvViewRep&) = delete;
    KoCvViewRep& operator=(const KoCvViewRep&) = delete;

    KoCvViewRequestContext* viewRequestContext() const { return mContext.get(); }

    // Prepares a new or edited view: the back end initialised (and, the
    // first time in the process in desktop mode, its server libraries
    // loaded), the working database and the active layout taken when the
    // description has none, an edited view's description read from it.
    // 2 when the back end cannot be initialised or there is nothing to
    // prepare, 3 without a working database, or the active layout's failure.
    Vorn::ErrorStatus initialize();
    // Stores the drawing's server drawing in the context (made and opened
    // for a new base view), and for model-space and Merrow views their
    // manifest as the file. 0; 2 without a description or a server drawing.
    int prepareRequest();

private:
    std::unique_ptr<KoCvViewRequestContext> mContext;

    // Set once per process, by the first desktop preparation that finds a
    // current document with a database.
    static bool msBackEndSetUp;
};

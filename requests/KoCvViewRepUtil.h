#pragma once
// The module's questions and chores about existing drawing views: whether a
// view is out of date (dirty) or has lost its model (unresolved), the
// description of a view for editing, the views of a layout, a member's parent
// file and representations, the viewports and dimensions of a view and its
// descendants, and the body overrides of a view.
//
// The views' server document is the one of the view's drawing, found through
// the current application manager without creating or opening anything.
// Statuses are the host's (0 success); none of these writes error records.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"

class IKoCvViewSourceDocInfoQuery;
class KoDbViewRepInfo;

namespace KoCvViewRepUtil {

// Fills the empty info so that it describes the existing view (the parent's
// info, when given, saves reading the parent again). False, with the info
// partly filled, when the view or its server record cannot be read.
bool initialViewRepInfo(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info,
                        const KoDbViewRepInfo* parentInfo);
// Whether the view no longer matches its model and must be recomputed; a
// view whose sketch is being edited never is. False when it cannot be told.
bool isViewRepDirty(const KoDbObjectId& viewRepId);
// Whether the view's model cannot be found; true when it cannot be told.
bool isViewRepUnresolved(const KoDbObjectId& viewRepId);

// Empties the list, then lists the layout's views. 3 for a null layout; 0
// with none for a drawing without server document; 2 for a layout without
// paper-space block; the layout's open status.
Vorn::ErrorStatus viewRepIdsOnLayout(const KoDbObjectId& layoutId, KoDbObjectIdArray& viewRepIds);
// Appends the layout's resolved views whose dirty state is the one asked,
// and its resolved empty views whatever their state.
Vorn::ErrorStatus viewsOnLayoutByDirtyState(const KoDbObjectId& layoutId, bool dirty,
                                            KoDbObjectIdArray& viewRepIds);
// Whether the first body of the view that has a projected holder still has
// provisional persistent subentity ids.
bool viewHasProvisionalPersSubentIds(const KoDbObjectId& viewRepId);

// The file whose member the info's model file is: for a model-file view of a
// member, the folder of the full file name as a file with the full file
// name's extension (D:\a\Fac\M1.part of member M1: D:\a\Fac.part); else the
// full file name. 506 for a null info.
Vorn::ErrorStatus memberParentFilePath(const KoDbViewRepInfo* info, KoString& path);
// Appends the viewports of the view and of all its descendants, each once.
// 3 for a null id.
Vorn::ErrorStatus viewportIdsOfViewAndChildren(const KoDbObjectId& viewRepId,
                                               KoDbObjectIdArray& viewportIds);
// Re-evaluates every dimension associated through those viewports.
Vorn::ErrorStatus updateDimAssocsOfView(const KoDbObjectId& viewRepId);
// Keeps the info's design view and level of detail valid for the member file
// of a member view (the member file's active ones replace names it lacks) and
// takes its active positional representation. 3 without query or info; 2
// when the member file or its description cannot be had.
Vorn::ErrorStatus syncRepresentationsForMember(IKoCvViewSourceDocInfoQuery* query,
                                               KoDbViewRepInfo* info, bool useMemberPath);
// Has the server dump the body overrides of a Merrow or model-space view to
// the view's configuration path and the view's body manager load them. 16
// for a null id, 15 without server document, 2 for document id 0; the open
// status when the view cannot be opened for write, 1 when the dump fails,
// the load's status; 0 with nothing done for a model-file view.
Vorn::ErrorStatus loadBodyOverrides(const KoDbObjectId& viewRepId);

} // namespace KoCvViewRepUtil

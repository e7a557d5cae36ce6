#pragma once
// The module's questions and chores about existing drawing views: whether a
// view is out of date (dirty) or has lost its model (unresolved), the
// description of a view for editing, the views of a layout, a member's parent
// file and representations, the viewports and dimensions of a view and its
// descendants, and the body overrides of a view; whether a document is in
// view sketch mode; the body files of model-space and Merrow views and their
// loading by the back end; the selection sets of partial model-space views;
// and the marks of faces coloured unlike their solid.
//
// The views' server document is the one of the view's drawing, found through
// the current application manager without creating or opening anything.
// Statuses are the host's (0 success); none of these writes error records.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"
#include "requests/KoCvFaceColorTagGuard.h"

class IKoCvViewSourceDocInfoQuery;
class KoApDocument;
class KoDbDatabase;
class KoDbViewRepInfo;
class KoRxSketchManager;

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

// View sketch mode. Whether the document (the current one for null) has its
// "VIEWSKETCHMODE" on; false without document. The document's state is made
// when it has none.
bool isInViewSketchMode(KoApDocument* document = nullptr);
// The sketch manager of the view being sketched: in a layout, the view of
// the current floating viewport, else, in sketch mode, the first view of
// paper space with an active sketch. Null on the model tab, without current
// document, and when there is none.
KoRxSketchManager* activeSketchManager();

// Body sources. The model-space and Merrow bodies are dumped only when the
// dump is out of date, the back end has not loaded them, or (model space)
// bodies changed; the back end loads them only after a dump that worked.
// 3 for a null database, 2 without model-space view manager, else the
// dump's status (0 without dump). The model-space dump does nothing while
// the current document is in view sketch mode.
Vorn::ErrorStatus dumpModelSpaceBodies(KoDbDatabase* database,
                                       const KoDbObjectIdArray& changedBodies);
Vorn::ErrorStatus dumpMerrowBodies(KoDbDatabase* database);
// Makes each distinct Merrow source of the views active in turn and dumps
// it; the last stays active. 0, or 2 without model-space view manager.
Vorn::ErrorStatus setActiveMerrowSources(KoDbDatabase* database,
                                         const KoDbObjectIdArray& viewRepIds);
// Gives the snapshot's bodies that lack it their naming data; the list is
// replaced with the bodies that got it.
Vorn::ErrorStatus insureSnapshotBodiesNamingData(KoDbDatabase* database,
                                                 KoDbObjectIdArray& namedBodies);
// The same for the solids, surfaces and regions among the entities; always 0.
Vorn::ErrorStatus insureMandatoryPersSubentNamingData(const KoDbObjectIdArray& entityIds,
                                                      KoDbObjectIdArray& namedBodies);
// False for anything but a solid, surface or region with a body.
bool hasAllMandatoryPersSubentNamingData(const KoDbObjectId& entityId);
// The back end's side: the server is told that the drawing's bodies
// changed, is asked whether it holds them, or loads a manifest (in
// cloud-model mode the in-process computation loads the source instead).
// Failures are not reported: a failed question answers not loaded.
void setModelSpaceDirty(KoDbDatabase* database);
bool isDWGBodyLoaded(KoDbDatabase* database);
void loadDWGBody(KoDbDatabase* database, const KoString& manifestPath);

// Partial model-space views. The back end knows a selection set by its
// handle, with the handles of its objects in order.
//
// For a new partial model-space view: its source, the selection set of the
// info's objects (registered with the back end when asked) and the info's
// set id. Null, with nothing sent or stored, for any other view or when the
// source does not take the set.
KoDbObjectId createModelSpaceSource(KoDbViewRepInfo* info, bool registerWithBackEnd);
// 0 for a null id (nothing sent), 600 when the set does not open.
Vorn::ErrorStatus addSelSetToBackEnd(const KoDbObjectId& selSetId);
// After the selection of a model-space view was edited: the set (null for a
// view that became full), updated on the host and, when the host's set took
// the new selection, on the back end. An unchanged selection changes and
// sends nothing.
KoDbObjectId updateSelSet(KoDbViewRepInfo* info);
// Reads the view's partial state into the info; the view's set id.
KoDbObjectId initPartialMSView(KoDbViewRepInfo* info);
// Marks the faces of the snapshot's solids whose colour or material differs
// from their solid's with their position, and unmarks those that no longer
// differ; appends the solids with a face newly marked to the changed bodies
// (each once) and their faces to the tags, which are emptied first.
// Always 0.
Vorn::ErrorStatus tagFaceColors(KoDbDatabase* database, KoDbObjectIdArray& changedBodies,
                                KoCvFaceColorTags& tags);

} // namespace KoCvViewRepUtil

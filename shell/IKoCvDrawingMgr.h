#pragma once
// The drawing manager as every layer reaches it: the one door to the server
// drawing documents of the current back end (KoCvDrawingMgr for the model
// server, the in-process manager in cloud-model mode). The operations and
// their order are fixed: both back ends implement every one of them, each
// declaring them from the one list below.
//
// Statuses are 0 or positive and are tested for nonzero, never for their sign.
// Coordinates are in server units unless an operation says otherwise. A
// thread cookie is null on the main thread; on a worker thread it is the one
// addMarshalInterThreadDrawingManager made for that thread.

#include "kodb/KoDbObjectId.h"
#include "koge/KoGePoint2d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "requests/kobk/DrawingReference.h"
#include "requests/kobk/HoleFeatureData.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ThreadFeatureData.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewEnums.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "shell/KoCvErrorStatus.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/KoDbViewRep.h"
#include "win/Com.h"

#include <cstdint>
#include <vector>

class IKoCvBdrWrapper;
class KoDbDatabase;
class KoDbEdgeRep;
class KoDbExtents;
class KoDbViewRepCamera;
class KoDbViewRepInfo;
class KoGeCurve3d;

// X(name, (parameters)) for every operation, in their order; each answers a
// KoCv::ErrorStatus.
// clang-format off
#define KOCV_DRAWING_MGR_OPERATIONS(X) \
    /* The cookie lends the server interface to one worker thread. */ \
    X(addMarshalInterThreadDrawingManager, (void** cookie)) \
    X(releaseMarshalInterThreadDrawingManager, (void* cookie)) \
    X(getDrawingViewDataById, (DocId doc, ViewId view, bool flag, kobk::ViewData& data, void* cookie)) \
    X(getActiveSheetId, (DocId doc, SheetId& sheet, void* cookie)) \
    /* A new server sheet named after the host layout. */ \
    X(createSheet, (DocId doc, KoDbObjectId layout, SheetId& sheet, void* cookie)) \
    X(openCachedDrawingDoc, (const KoString& file, bool flag, DocId& doc)) \
    X(setVornDWG, (DocId doc, bool hostDrawing)) \
    X(isVornDWG, (DocId doc, bool& hostDrawing)) \
    X(addBaseView, (DocId doc, const SheetId& sheet, const kobk::ViewData& data, ViewId& newView)) \
    X(updateView, (DocId doc, const ViewIds& views, void* cookie)) \
    X(addProjectedView, (DocId doc, ViewId parent, int zone, const KoGePoint3d& position, ViewId& newView, void* cookie)) \
    X(editView, (DocId doc, ViewId view, const kobk::ViewData& data, void* cookie)) \
    X(isViewDirty, (DocId doc, ViewId view, bool& dirty)) \
    X(moveView, (DocId doc, ViewId view, const KoGePoint2d& position)) \
    X(rotateView, (DocId doc, ViewId view, double angle, void* cookie)) \
    X(breakViewAlignment, (DocId doc, ViewId view)) \
    X(createViewAlignment, (DocId doc, ViewId view, ViewId other, bool flag)) \
    /* The two image values are the server's and pass through unchanged. */ \
    X(createViewShadedImage, (DocId doc, ViewId view, std::uint32_t first, std::int32_t second, const KoString& file, KoDbExtents& extents, KoString& message, void* cookie)) \
    X(isDrawingViewResolved, (DocId doc, ViewId view, bool& resolved)) \
    X(getUnresolvedFilesCount, (DocId doc, std::uint32_t& count)) \
    X(isDWGBodyLoaded, (DocId doc, bool& loaded, void* cookie)) \
    X(loadDWGBody, (DocId doc, const KoString& bodyFile, void* cookie)) \
    X(setModelSpaceDirty, (DocId doc, bool dirty, void* cookie)) \
    X(getModelRepInfos, (const KoString& modelFile, kobk::KoDbModelRepInfos& infos)) \
    X(getOutOfDateReferences, (DocId doc, const ViewIds& views, KoArray<KoString>& names)) \
    X(getViewSourceDocInfo, (const KoString& modelFile, kobk::ViewSourceDocInfo& info)) \
    /* Host units come back: the box is as the server measured it. */ \
    X(getModelBBox, (DocId doc, ViewId view, KoDbExtents& extents)) \
    X(setShadedViewOption, (std::uint32_t colour, int resolution, void* cookie)) \
    /* Sends the camera's target; the server answers the whole camera. */ \
    X(setViewCameraInfo, (DocId doc, ViewId view, KoDbViewRep::ViewOrientType orientation, KoDbViewRepCamera& camera)) \
    X(getMemberFile, (const KoString& modelFile, const KoString& member, const KoString& third, KoString& memberFile)) \
    X(disableGlobalStyles, (bool disable)) \
    X(addSelSet, (DocId doc, ViewId view, const BodyIds& bodies)) \
    X(updateSelSet, (DocId doc, ViewId view, const BodyIds& bodies)) \
    X(deleteSelSet, (DocId doc, ViewId view)) \
    X(setViewDirty, (DocId doc, ViewId view, bool dirty)) \
    /* The curves stay the caller's. */ \
    X(createViewSketch, (DocId doc, ViewId view, const Curves& curves, const Tags& vertexTags, const Tags& edgeTags, std::uint32_t& sketchId, void* cookie)) \
    X(editViewSketch, (DocId doc, ViewId view, const Curves& curves, const Tags& vertexTags, const Tags& edgeTags, bool flag, void* cookie)) \
    X(isValidSketchForSectionView, (const Curves& curves, bool& valid)) \
    X(changeSectionParticipation, (DocId doc, ViewId view, const BodyIds& bodies, std::uint8_t participation, bool flag, void* cookie)) \
    X(addSectionView, (DocId doc, ViewId parent, SheetId sheet, const kobk::ViewData& data, bool flag, ViewId& newView)) \
    X(editSectionView, (DocId doc, ViewId view, const kobk::ViewData& data, void* cookie)) \
    X(setDrawingManualUpdate, (DocId doc, bool manual)) \
    X(isDrawingManualUpdate, (DocId doc, bool& manual)) \
    X(activateSheet, (DocId doc, SheetId sheet, const ViewIds& views, void* cookie)) \
    X(isViewBodyStateDirty, (DocId doc, ViewId view, bool& dirty, void* cookie)) \
    X(computeViewBodyOverrides, (DocId doc, ViewId view, void* cookie)) \
    X(dumpViewBodyOverrides, (DocId doc, ViewId view, const KoString& file, const kobk::QSKVersion& version)) \
    X(getBrkQSKVersion, (kobk::QSKVersion& version)) \
    X(getBodyRevisionGuid, (DocId doc, ViewId view, std::uint64_t body, std::int32_t index, GUID& guid)) \
    /* The edge's thread info is sent in server units; the edge is not changed. */ \
    X(addCurveConstraint, (KoDbDatabase* database, DocId doc, ViewId view, std::uint64_t value, const KoDbEdgeRep* edge, std::int32_t& constraint)) \
    /* The curve comes back in host units and belongs to the caller. */ \
    X(getCurve, (IKoCvBdrWrapper* wrapper, ViewId view, std::int32_t constraint, KoGeCurve3d*& curve)) \
    X(removeCurveConstraint, (DocId doc, ViewId view, std::int32_t constraint)) \
    X(getEdgeIds, (DocId doc, ViewId view, std::int32_t constraint, std::uint64_t& value, std::vector<std::int32_t>& edgeIds)) \
    X(updateConfigurations, (DocId doc)) \
    X(addDetailView, (DocId doc, ViewId parent, const kobk::ViewData& data, const Points& boundary, ViewId& newView)) \
    X(editDetailView, (DocId doc, ViewId view, const kobk::ViewData& data, void* cookie)) \
    X(editDetailViewBoundary, (DocId doc, ViewId view, Points boundary, kobk::ViewEnums::EDetailViewFenceType fence, bool flag)) \
    X(setBodyHiddenLines, (DocId doc, ViewId view, const BodyIds& bodies, bool first, bool second, KoDbViewRep::ViewStyleType& style, void* cookie)) \
    X(getCurveConstraintStatus, (DocId doc, ViewId view, std::int32_t constraint, kobk::ViewEnums::EConstraintStatus& status)) \
    X(getViewStandardSetting, (DocId doc, std::uint32_t& flags)) \
    X(setViewStandardSetting, (DocId doc, std::uint32_t flags)) \
    X(setFaceId, (DocId doc, ViewId view, std::int32_t first, std::int32_t second)) \
    X(getDrawingReferences, (DocId doc, const std::vector<DocId>& documents, std::vector<kobk::DrawingReference>& refs)) \
    X(reverseSectionViewCutter, (DocId doc, ViewId view, bool& reversed)) \
    X(setDocumentDirty, (DocId doc, bool dirty)) \
    X(fixupBodyOccInfo, (DocId doc, const KoString& name)) \
    X(loadBriskenServerDlls, ()) \
    X(copyView, (DocId doc, SheetId sheet, ViewId view, ViewId& newView, void* cookie)) \
    X(deleteView, (DocId doc, ViewId view, void* cookie)) \
    X(getDrawingDocName, (DocId doc, KoString& name, void* cookie)) \
    X(setDrawingDocName, (DocId doc, const KoString& name, void* cookie)) \
    X(closeDrawingDoc, (DocId doc, bool flag, void* cookie)) \
    X(saveDrawingDoc, (DocId doc, void* cookie)) \
    X(addNewDrawingDocument, (const KoString& name, bool flag, DocId& doc, void* cookie)) \
    X(getDrawingDocVersion, (DocId doc, std::int32_t& version, void* cookie)) \
    X(getDrawingDocDatabaseRevisionId, (DocId doc, KoString& revision, void* cookie)) \
    /* Reads the camera of the server view. */ \
    X(getCameraInfoFromView, (DocId doc, ViewId view, KoGePoint3d& eye, KoGePoint3d& target, KoGeVector3d& up, void* cookie)) \
    X(deleteSheet, (DocId doc, SheetId sheet, bool flag, void* cookie)) \
    X(isViewScaleFromBase, (DocId doc, ViewId view, bool& fromBase, void* cookie)) \
    X(getViewScale, (DocId doc, ViewId view, double& scale, void* cookie)) \
    /* The server keeps no project properties: answers 0 and leaves the value. */ \
    X(getProjectProperties, (const KoString& name, void*& properties)) \
    X(setViewCenterPoint, (DocId doc, ViewId view, const KoGePoint3d& centre, void* cookie)) \
    X(getSheetName, (DocId doc, SheetId sheet, KoString& name, void* cookie)) \
    X(getViewName, (DocId doc, ViewId view, KoString& name, void* cookie)) \
    X(getViewCenterPoint, (DocId doc, ViewId view, KoGePoint2d& centre, void* cookie)) \
    X(getDrawingViews, (DocId doc, SheetId sheet, ViewIds& views, void* cookie)) \
    /* The edge's thread info is sent in the server units of the edge's drawing; the edge is not changed. */ \
    X(getHoleFeatureData, (DocId doc, ViewId view, std::uint64_t value, const KoDbEdgeRep* edge, kobk::HoleFeatureData& data, void* cookie)) \
    X(getThreadFeatureData, (DocId doc, ViewId view, std::uint64_t value, const KoDbEdgeRep* edge, kobk::ThreadFeatureData& data, void* cookie)) \
    X(startTransaction, (DocId doc, const KoString& name, std::uint32_t& transaction, void* cookie)) \
    X(abortTransaction, (DocId doc, std::uint32_t transaction, void* cookie)) \
    X(endTransaction, (DocId doc, std::uint32_t transaction, void* cookie)) \
    X(mergePreviousTransaction, (DocId doc, std::uint32_t transaction, void* cookie)) \
    X(getActiveBrkProject, (KoString& name, bool& flag, void* cookie)) \
    X(getFullDocumentName, (const KoString& modelFile, const KoString& representation, KoString& fullName, void* cookie)) \
    X(refreshAllDocuments, (void* cookie)) \
    X(clearAllTransactions, (void* cookie)) \
    X(isConnectionAlive, (void* cookie)) \
    /* Composites. A projected view placed where the host view info says, relative to its parent; runs on a worker thread with that thread's cookie. */ \
    X(createBriskenProjectedView, (const KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper, KoCorvaneObj::ViewRepZoneType zone, DocId doc, void* cookie, ViewId& newView)) \
    /* Pushes a host view info's settings to its server view. */ \
    X(editBriskenView, (const KoDbViewRepInfo* info, ViewId view, void* cookie)) \
    /* The server's shaded-view colour and resolution from the host drawing. */ \
    X(syncShadedViewOptionToBrisken, (KoDbDatabase* database, void* cookie, KoDbObjectId layout)) \
    /* The server sheet of a layout, made when create is set. */ \
    X(findCorrectSheet, (KoDbObjectId layout, SheetId& sheet, bool create, DocId doc, void* cookie))
// clang-format on

// Declares every operation as an override, in a class that implements them.
#define KOCV_DRAWING_MGR_OVERRIDE(name, params) KoCv::ErrorStatus name params override;

class IKoCvDrawingMgr {
protected:
    // First in the order; the manager belongs to its application manager.
    virtual ~IKoCvDrawingMgr() = default;

public:
    using DocId = std::uint32_t;
    using SheetId = std::uint32_t;
    using ViewId = std::uint64_t;
    using ViewIds = std::vector<ViewId>;
    using BodyIds = std::vector<std::uint64_t>;
    using Curves = KoArray<KoGeCurve3d*>;
    using Tags = KoArray<std::int32_t>;
    using Points = KoArray<KoGePoint3d>;

#define KOCV_DRAWING_MGR_DECLARE(name, params) virtual KoCv::ErrorStatus name params = 0;
    KOCV_DRAWING_MGR_OPERATIONS(KOCV_DRAWING_MGR_DECLARE)
#undef KOCV_DRAWING_MGR_DECLARE
};

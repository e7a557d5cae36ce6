#pragma once
// The drawing manager: the one door through which the module reaches the
// server drawing documents of the model server. Each operation checks that the
// server is reachable, makes its server call with the calling thread's cookie
// and turns a failure into a status with an error record. The order of the
// virtual operations is fixed: the in-process back end derives from this class
// and overrides every one of them.
//
// Statuses are 0 or positive and are tested for nonzero, never for their sign.
// Coordinates are in server units unless an operation says otherwise.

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

class KoCvBdrWrapper;
class KoCvBrkAppMgr;
class KoDbDatabase;
class KoDbEdgeRep;
class KoDbExtents;
class KoDbViewRepCamera;
class KoDbViewRepInfo;
class KoGeCurve3d;

class KoCvDrawingMgr {
public:
    using DocId = std::uint32_t;
    using SheetId = std::uint32_t;
    using ViewId = std::uint64_t;
    using ViewIds = std::vector<ViewId>;
    using BodyIds = std::vector<std::uint64_t>;
    using Curves = KoArray<KoGeCurve3d*>;
    using Tags = KoArray<std::int32_t>;
    using Points = KoArray<KoGePoint3d>;

    KoCvDrawingMgr() = default;
    explicit KoCvDrawingMgr(KoCvBrkAppMgr* owner) : mOwner(owner) {}
    KoCvDrawingMgr(const KoCvDrawingMgr&) = default;
    KoCvDrawingMgr& operator=(const KoCvDrawingMgr&) = default;
    virtual ~KoCvDrawingMgr();

    void setParent(KoCvBrkAppMgr* owner) { mOwner = owner; }
    KoCvBrkAppMgr* parent() const { return mOwner; }

    // The cookie lends the server interface to one worker thread.
    virtual KoCv::ErrorStatus addMarshalInterThreadDrawingManager(void** cookie);
    virtual KoCv::ErrorStatus releaseMarshalInterThreadDrawingManager(void* cookie);
    virtual KoCv::ErrorStatus getDrawingViewDataById(DocId doc, ViewId view, bool flag,
                                                     kobk::ViewData& data, void* cookie);
    virtual KoCv::ErrorStatus getActiveSheetId(DocId doc, SheetId& sheet, void* cookie);
    // A new server sheet named after the host layout.
    virtual KoCv::ErrorStatus createSheet(DocId doc, KoDbObjectId layout, SheetId& sheet,
                                          void* cookie);
    virtual KoCv::ErrorStatus openCachedDrawingDoc(const KoString& file, bool flag, DocId& doc);
    virtual KoCv::ErrorStatus setVornDWG(DocId doc, bool hostDrawing);
    virtual KoCv::ErrorStatus isVornDWG(DocId doc, bool& hostDrawing);
    virtual KoCv::ErrorStatus addBaseView(DocId doc, const SheetId& sheet,
                                          const kobk::ViewData& data, ViewId& newView);
    virtual KoCv::ErrorStatus updateView(DocId doc, const ViewIds& views, void* cookie);
    virtual KoCv::ErrorStatus addProjectedView(DocId doc, ViewId parent, int zone,
                                               const KoGePoint3d& position, ViewId& newView,
                                               void* cookie);
    virtual KoCv::ErrorStatus editView(DocId doc, ViewId view, const kobk::ViewData& data,
                                       void* cookie);
    virtual KoCv::ErrorStatus isViewDirty(DocId doc, ViewId view, bool& dirty);
    virtual KoCv::ErrorStatus moveView(DocId doc, ViewId view, const KoGePoint2d& position);
    virtual KoCv::ErrorStatus rotateView(DocId doc, ViewId view, double angle, void* cookie);
    virtual KoCv::ErrorStatus breakViewAlignment(DocId doc, ViewId view);
    virtual KoCv::ErrorStatus createViewAlignment(DocId doc, ViewId view, ViewId other, bool flag);
    // The two image values are the server's and pass through unchanged.
    virtual KoCv::ErrorStatus createViewShadedImage(DocId doc, ViewId view, std::uint32_t first,
                                                    std::int32_t second, const KoString& file,
                                                    KoDbExtents& extents, KoString& message,
                                                    void* cookie);
    virtual KoCv::ErrorStatus isDrawingViewResolved(DocId doc, ViewId view, bool& resolved);
    virtual KoCv::ErrorStatus getUnresolvedFilesCount(DocId doc, std::uint32_t& count);
    virtual KoCv::ErrorStatus isDWGBodyLoaded(DocId doc, bool& loaded, void* cookie);
    virtual KoCv::ErrorStatus loadDWGBody(DocId doc, const KoString& bodyFile, void* cookie);
    virtual KoCv::ErrorStatus setModelSpaceDirty(DocId doc, bool dirty, void* cookie);
    virtual KoCv::ErrorStatus getModelRepInfos(const KoString& modelFile,
                                               kobk::KoDbModelRepInfos& infos);
    virtual KoCv::ErrorStatus getOutOfDateReferences(DocId doc, const ViewIds& views,
                                                     KoArray<KoString>& names);
    virtual KoCv::ErrorStatus getViewSourceDocInfo(const KoString& modelFile,
                                                   kobk::ViewSourceDocInfo& info);
    // Host units come back: the box is as the server measured it.
    virtual KoCv::ErrorStatus getModelBBox(DocId doc, ViewId view, KoDbExtents& extents);
    virtual KoCv::ErrorStatus setShadedViewOption(std::uint32_t colour, int resolution,
                                                  void* cookie);
    // Sends the camera's target; the server answers the whole camera.
    virtual KoCv::ErrorStatus setViewCameraInfo(DocId doc, ViewId view,
                                                KoDbViewRep::ViewOrientType orientation,
                                                KoDbViewRepCamera& camera);
    virtual KoCv::ErrorStatus getMemberFile(const KoString& modelFile, const KoString& member,
                                            const KoString& third, KoString& memberFile);
    virtual KoCv::ErrorStatus disableGlobalStyles(bool disable);
    virtual KoCv::ErrorStatus addSelSet(DocId doc, ViewId view, const BodyIds& bodies);
    virtual KoCv::ErrorStatus updateSelSet(DocId doc, ViewId view, const BodyIds& bodies);
    virtual KoCv::ErrorStatus deleteSelSet(DocId doc, ViewId view);
    virtual KoCv::ErrorStatus setViewDirty(DocId doc, ViewId view, bool dirty);
    // The curves stay the caller's.
    virtual KoCv::ErrorStatus createViewSketch(DocId doc, ViewId view, const Curves& curves,
                                               const Tags& vertexTags, const Tags& edgeTags,
                                               std::uint32_t& sketchId, void* cookie);
    virtual KoCv::ErrorStatus editViewSketch(DocId doc, ViewId view, const Curves& curves,
                                             const Tags& vertexTags, const Tags& edgeTags,
                                             bool flag, void* cookie);
    virtual KoCv::ErrorStatus isValidSketchForSectionView(const Curves& curves, bool& valid);
    virtual KoCv::ErrorStatus changeSectionParticipation(DocId doc, ViewId view,
                                                         const BodyIds& bodies,
                                                         std::uint8_t participation, bool flag,
                                                         void* cookie);
    virtual KoCv::ErrorStatus addSectionView(DocId doc, ViewId parent, SheetId sheet,
                                             const kobk::ViewData& data, bool flag,
                                             ViewId& newView);
    virtual KoCv::ErrorStatus editSectionView(DocId doc, ViewId view, const kobk::ViewData& data,
                                              void* cookie);
    virtual KoCv::ErrorStatus setDrawingManualUpdate(DocId doc, bool manual);
    virtual KoCv::ErrorStatus isDrawingManualUpdate(DocId doc, bool& manual);
    virtual KoCv::ErrorStatus activateSheet(DocId doc, SheetId sheet, const ViewIds& views,
                                            void* cookie);
    virtual KoCv::ErrorStatus isViewBodyStateDirty(DocId doc, ViewId view, bool& dirty,
                                                   void* cookie);
    virtual KoCv::ErrorStatus computeViewBodyOverrides(DocId doc, ViewId view, void* cookie);
    virtual KoCv::ErrorStatus dumpViewBodyOverrides(DocId doc, ViewId view, const KoString& file,
                                                    const kobk::QSKVersion& version);
    virtual KoCv::ErrorStatus getBrkQSKVersion(kobk::QSKVersion& version);
    virtual KoCv::ErrorStatus getBodyRevisionGuid(DocId doc, ViewId view, std::uint64_t body,
                                                  std::int32_t index, GUID& guid);
    // The edge's thread info is sent in server units; the edge is not changed.
    virtual KoCv::ErrorStatus addCurveConstraint(KoDbDatabase* database, DocId doc, ViewId view,
                                                 std::uint64_t value, const KoDbEdgeRep* edge,
                                                 std::int32_t& constraint);
    // The curve comes back in host units and belongs to the caller.
    virtual KoCv::ErrorStatus getCurve(KoCvBdrWrapper* wrapper, ViewId view,
                                       std::int32_t constraint, KoGeCurve3d*& curve);
    virtual KoCv::ErrorStatus removeCurveConstraint(DocId doc, ViewId view,
                                                    std::int32_t constraint);
    virtual KoCv::ErrorStatus getEdgeIds(DocId doc, ViewId view, std::int32_t constraint,
                                         std::uint64_t& value, std::vector<std::int32_t>& edgeIds);
    virtual KoCv::ErrorStatus updateConfigurations(DocId doc);
    virtual KoCv::ErrorStatus addDetailView(DocId doc, ViewId parent, const kobk::ViewData& data,
                                            const Points& boundary, ViewId& newView);
    virtual KoCv::ErrorStatus editDetailView(DocId doc, ViewId view, const kobk::ViewData& data,
                                             void* cookie);
    virtual KoCv::ErrorStatus editDetailViewBoundary(DocId doc, ViewId view, Points boundary,
                                                     kobk::ViewEnums::EDetailViewFenceType fence,
                                                     bool flag);
    virtual KoCv::ErrorStatus setBodyHiddenLines(DocId doc, ViewId view, const BodyIds& bodies,
                                                 bool first, bool second,
                                                 KoDbViewRep::ViewStyleType& style, void* cookie);
    virtual KoCv::ErrorStatus getCurveConstraintStatus(DocId doc, ViewId view,
                                                       std::int32_t constraint,
                                                       kobk::ViewEnums::EConstraintStatus& status);
    virtual KoCv::ErrorStatus getViewStandardSetting(DocId doc, std::uint32_t& flags);
    virtual KoCv::ErrorStatus setViewStandardSetting(DocId doc, std::uint32_t flags);
    virtual KoCv::ErrorStatus setFaceId(DocId doc, ViewId view, std::int32_t first,
                                        std::int32_t second);
    virtual KoCv::ErrorStatus getDrawingReferences(DocId doc, const std::vector<DocId>& documents,
                                                   std::vector<kobk::DrawingReference>& refs);
    virtual KoCv::ErrorStatus reverseSectionViewCutter(DocId doc, ViewId view, bool& reversed);
    virtual KoCv::ErrorStatus setDocumentDirty(DocId doc, bool dirty);
    virtual KoCv::ErrorStatus fixupBodyOccInfo(DocId doc, const KoString& name);
    virtual KoCv::ErrorStatus loadBriskenServerDlls();
    virtual KoCv::ErrorStatus copyView(DocId doc, SheetId sheet, ViewId view, ViewId& newView,
                                       void* cookie);
    virtual KoCv::ErrorStatus deleteView(DocId doc, ViewId view, void* cookie);
    virtual KoCv::ErrorStatus getDrawingDocName(DocId doc, KoString& name, void* cookie);
    virtual KoCv::ErrorStatus setDrawingDocName(DocId doc, const KoString& name, void* cookie);
    virtual KoCv::ErrorStatus closeDrawingDoc(DocId doc, bool flag, void* cookie);
    virtual KoCv::ErrorStatus saveDrawingDoc(DocId doc, void* cookie);
    virtual KoCv::ErrorStatus addNewDrawingDocument(const KoString& name, bool flag, DocId& doc,
                                                    void* cookie);
    virtual KoCv::ErrorStatus getDrawingDocVersion(DocId doc, std::int32_t& version, void* cookie);
    virtual KoCv::ErrorStatus getDrawingDocDatabaseRevisionId(DocId doc, KoString& revision,
                                                              void* cookie);
    // Reads the camera of the server view.
    virtual KoCv::ErrorStatus getCameraInfoFromView(DocId doc, ViewId view, KoGePoint3d& eye,
                                                    KoGePoint3d& target, KoGeVector3d& up,
                                                    void* cookie);
    virtual KoCv::ErrorStatus deleteSheet(DocId doc, SheetId sheet, bool flag, void* cookie);
    virtual KoCv::ErrorStatus isViewScaleFromBase(DocId doc, ViewId view, bool& fromBase,
                                                  void* cookie);
    virtual KoCv::ErrorStatus getViewScale(DocId doc, ViewId view, double& scale, void* cookie);
    // The server keeps no project properties: answers 0 and leaves the value.
    virtual KoCv::ErrorStatus getProjectProperties(const KoString& name, void*& properties);
    virtual KoCv::ErrorStatus setViewCenterPoint(DocId doc, ViewId view, const KoGePoint3d& centre,
                                                 void* cookie);
    virtual KoCv::ErrorStatus getSheetName(DocId doc, SheetId sheet, KoString& name, void* cookie);
    virtual KoCv::ErrorStatus getViewName(DocId doc, ViewId view, KoString& name, void* cookie);
    virtual KoCv::ErrorStatus getViewCenterPoint(DocId doc, ViewId view, KoGePoint2d& centre,
                                                 void* cookie);
    virtual KoCv::ErrorStatus getDrawingViews(DocId doc, SheetId sheet, ViewIds& views,
                                              void* cookie);
    // The edge's thread info is sent in the server units of the edge's
    // drawing; the edge is not changed.
    virtual KoCv::ErrorStatus getHoleFeatureData(DocId doc, ViewId view, std::uint64_t value,
                                                 const KoDbEdgeRep* edge,
                                                 kobk::HoleFeatureData& data, void* cookie);
    virtual KoCv::ErrorStatus getThreadFeatureData(DocId doc, ViewId view, std::uint64_t value,
                                                   const KoDbEdgeRep* edge,
                                                   kobk::ThreadFeatureData& data, void* cookie);
    virtual KoCv::ErrorStatus startTransaction(DocId doc, const KoString& name,
                                               std::uint32_t& transaction, void* cookie);
    virtual KoCv::ErrorStatus abortTransaction(DocId doc, std::uint32_t transaction, void* cookie);
    virtual KoCv::ErrorStatus endTransaction(DocId doc, std::uint32_t transaction, void* cookie);
    virtual KoCv::ErrorStatus mergePreviousTransaction(DocId doc, std::uint32_t transaction,
                                                       void* cookie);
    virtual KoCv::ErrorStatus getActiveBrkProject(KoString& name, bool& flag, void* cookie);
    virtual KoCv::ErrorStatus getFullDocumentName(const KoString& modelFile,
                                                  const KoString& representation,
                                                  KoString& fullName, void* cookie);
    virtual KoCv::ErrorStatus refreshAllDocuments(void* cookie);
    virtual KoCv::ErrorStatus clearAllTransactions(void* cookie);
    virtual KoCv::ErrorStatus isConnectionAlive(void* cookie);

    // Composites. A projected view placed where the host view info says,
    // relative to its parent; runs on a worker thread with that thread's
    // cookie.
    virtual KoCv::ErrorStatus createBriskenProjectedView(const KoDbViewRepInfo* info,
                                                         KoCvBdrWrapper* wrapper,
                                                         KoCorvaneObj::ViewRepZoneType zone,
                                                         DocId doc, void* cookie, ViewId& newView);
    // Pushes a host view info's settings to its server view.
    virtual KoCv::ErrorStatus editBriskenView(const KoDbViewRepInfo* info, ViewId view,
                                              void* cookie);
    // The server's shaded-view colour and resolution from the host drawing.
    virtual KoCv::ErrorStatus syncShadedViewOptionToBrisken(KoDbDatabase* database, void* cookie,
                                                            KoDbObjectId layout);
    // The server sheet of a layout, made when create is set.
    virtual KoCv::ErrorStatus findCorrectSheet(KoDbObjectId layout, SheetId& sheet, bool create,
                                               DocId doc, void* cookie);

private:
    KoCvBrkAppMgr* mOwner = nullptr;
};

#include "server/KoCvDrawingMgr.h"

#include "shell/KoCvErrorList.h"

// Operations whose server call is not wired yet: a clear failure, nothing done.
namespace {
KoCv::ErrorStatus notBuilt(int line) {
    KoCv::addError(KoCv::eGeneralError, "BrkAppMgr", line);
    return KoCv::eGeneralError;
}
} // namespace

KoCvDrawingMgr::~KoCvDrawingMgr() = default;

KoCv::ErrorStatus KoCvDrawingMgr::addMarshalInterThreadDrawingManager(void** /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::releaseMarshalInterThreadDrawingManager(void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getDrawingViewDataById(DocId /*doc*/, ViewId /*view*/,
                                                         bool /*flag*/, kobk::ViewData& /*data*/,
                                                         void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getActiveSheetId(DocId /*doc*/, SheetId& /*sheet*/,
                                                   void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::createSheet(DocId /*doc*/, KoDbObjectId /*layout*/,
                                              SheetId& /*sheet*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::openCachedDrawingDoc(const KoString& /*file*/, bool /*flag*/,
                                                       DocId& /*doc*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setVornDWG(DocId /*doc*/, bool /*hostDrawing*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isVornDWG(DocId /*doc*/, bool& /*hostDrawing*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addBaseView(DocId /*doc*/, const SheetId& /*sheet*/,
                                              const kobk::ViewData& /*data*/, ViewId& /*newView*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::updateView(DocId /*doc*/, const ViewIds& /*views*/,
                                             void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addProjectedView(DocId /*doc*/, ViewId /*parent*/, int /*zone*/,
                                                   const KoGePoint3d& /*position*/,
                                                   ViewId& /*newView*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::editView(DocId /*doc*/, ViewId /*view*/,
                                           const kobk::ViewData& /*data*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isViewDirty(DocId /*doc*/, ViewId /*view*/, bool& /*dirty*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::moveView(DocId /*doc*/, ViewId /*view*/,
                                           const KoGePoint2d& /*position*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::rotateView(DocId /*doc*/, ViewId /*view*/, double /*angle*/,
                                             void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::breakViewAlignment(DocId /*doc*/, ViewId /*view*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::createViewAlignment(DocId /*doc*/, ViewId /*view*/,
                                                      ViewId /*other*/, bool /*flag*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::createViewShadedImage(
    DocId /*doc*/, ViewId /*view*/, std::uint32_t /*first*/, std::int32_t /*second*/,
    const KoString& /*file*/, KoDbExtents& /*extents*/, KoString& /*message*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isDrawingViewResolved(DocId /*doc*/, ViewId /*view*/,
                                                        bool& /*resolved*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getUnresolvedFilesCount(DocId /*doc*/, std::uint32_t& /*count*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isDWGBodyLoaded(DocId /*doc*/, bool& /*loaded*/,
                                                  void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::loadDWGBody(DocId /*doc*/, const KoString& /*bodyFile*/,
                                              void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setModelSpaceDirty(DocId /*doc*/, bool /*dirty*/,
                                                     void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getModelRepInfos(const KoString& /*modelFile*/,
                                                   kobk::KoDbModelRepInfos& /*infos*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getOutOfDateReferences(DocId /*doc*/, const ViewIds& /*views*/,
                                                         KoArray<KoString>& /*names*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getViewSourceDocInfo(const KoString& /*modelFile*/,
                                                       kobk::ViewSourceDocInfo& /*info*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getModelBBox(DocId /*doc*/, ViewId /*view*/,
                                               KoDbExtents& /*extents*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setShadedViewOption(std::uint32_t /*colour*/, int /*resolution*/,
                                                      void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setViewCameraInfo(DocId /*doc*/, ViewId /*view*/,
                                                    KoDbViewRep::ViewOrientType /*orientation*/,
                                                    KoDbViewRepCamera& /*camera*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getMemberFile(const KoString& /*modelFile*/,
                                                const KoString& /*member*/,
                                                const KoString& /*third*/,
                                                KoString& /*memberFile*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::disableGlobalStyles(bool /*disable*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addSelSet(DocId /*doc*/, ViewId /*view*/,
                                            const BodyIds& /*bodies*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::updateSelSet(DocId /*doc*/, ViewId /*view*/,
                                               const BodyIds& /*bodies*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::deleteSelSet(DocId /*doc*/, ViewId /*view*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setViewDirty(DocId /*doc*/, ViewId /*view*/, bool /*dirty*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::createViewSketch(DocId /*doc*/, ViewId /*view*/,
                                                   const Curves& /*curves*/,
                                                   const Tags& /*vertexTags*/,
                                                   const Tags& /*edgeTags*/,
                                                   std::uint32_t& /*sketchId*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::editViewSketch(DocId /*doc*/, ViewId /*view*/,
                                                 const Curves& /*curves*/,
                                                 const Tags& /*vertexTags*/,
                                                 const Tags& /*edgeTags*/, bool /*flag*/,
                                                 void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isValidSketchForSectionView(const Curves& /*curves*/,
                                                              bool& /*valid*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::changeSectionParticipation(DocId /*doc*/, ViewId /*view*/,
                                                             const BodyIds& /*bodies*/,
                                                             std::uint8_t /*participation*/,
                                                             bool /*flag*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addSectionView(DocId /*doc*/, ViewId /*parent*/,
                                                 SheetId /*sheet*/, const kobk::ViewData& /*data*/,
                                                 bool /*flag*/, ViewId& /*newView*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::editSectionView(DocId /*doc*/, ViewId /*view*/,
                                                  const kobk::ViewData& /*data*/,
                                                  void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setDrawingManualUpdate(DocId /*doc*/, bool /*manual*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isDrawingManualUpdate(DocId /*doc*/, bool& /*manual*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::activateSheet(DocId /*doc*/, SheetId /*sheet*/,
                                                const ViewIds& /*views*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isViewBodyStateDirty(DocId /*doc*/, ViewId /*view*/,
                                                       bool& /*dirty*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::computeViewBodyOverrides(DocId /*doc*/, ViewId /*view*/,
                                                           void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::dumpViewBodyOverrides(DocId /*doc*/, ViewId /*view*/,
                                                        const KoString& /*file*/,
                                                        const kobk::QSKVersion& /*version*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getBrkQSKVersion(kobk::QSKVersion& /*version*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getBodyRevisionGuid(DocId /*doc*/, ViewId /*view*/,
                                                      std::uint64_t /*body*/,
                                                      std::int32_t /*index*/, GUID& /*guid*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addCurveConstraint(KoDbDatabase* /*database*/, DocId /*doc*/,
                                                     ViewId /*view*/, std::uint64_t /*value*/,
                                                     const KoDbEdgeRep* /*edge*/,
                                                     std::int32_t& /*constraint*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getCurve(KoCvBdrWrapper* /*wrapper*/, ViewId /*view*/,
                                           std::int32_t /*constraint*/, KoGeCurve3d*& /*curve*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::removeCurveConstraint(DocId /*doc*/, ViewId /*view*/,
                                                        std::int32_t /*constraint*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getEdgeIds(DocId /*doc*/, ViewId /*view*/,
                                             std::int32_t /*constraint*/, std::uint64_t& /*value*/,
                                             std::vector<std::int32_t>& /*edgeIds*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::updateConfigurations(DocId /*doc*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addDetailView(DocId /*doc*/, ViewId /*parent*/,
                                                const kobk::ViewData& /*data*/,
                                                const Points& /*boundary*/, ViewId& /*newView*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::editDetailView(DocId /*doc*/, ViewId /*view*/,
                                                 const kobk::ViewData& /*data*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus
KoCvDrawingMgr::editDetailViewBoundary(DocId /*doc*/, ViewId /*view*/, Points /*boundary*/,
                                       kobk::ViewEnums::EDetailViewFenceType /*fence*/,
                                       bool /*flag*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setBodyHiddenLines(DocId /*doc*/, ViewId /*view*/,
                                                     const BodyIds& /*bodies*/, bool /*first*/,
                                                     bool /*second*/,
                                                     KoDbViewRep::ViewStyleType& /*style*/,
                                                     void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus
KoCvDrawingMgr::getCurveConstraintStatus(DocId /*doc*/, ViewId /*view*/,
                                         std::int32_t /*constraint*/,
                                         kobk::ViewEnums::EConstraintStatus& /*status*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getViewStandardSetting(DocId /*doc*/, std::uint32_t& /*flags*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setViewStandardSetting(DocId /*doc*/, std::uint32_t /*flags*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setFaceId(DocId /*doc*/, ViewId /*view*/, std::int32_t /*first*/,
                                            std::int32_t /*second*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus
KoCvDrawingMgr::getDrawingReferences(DocId /*doc*/, const std::vector<DocId>& /*documents*/,
                                     std::vector<kobk::DrawingReference>& /*refs*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::reverseSectionViewCutter(DocId /*doc*/, ViewId /*view*/,
                                                           bool& /*reversed*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setDocumentDirty(DocId /*doc*/, bool /*dirty*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::fixupBodyOccInfo(DocId /*doc*/, const KoString& /*name*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::loadBriskenServerDlls() {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::copyView(DocId /*doc*/, SheetId /*sheet*/, ViewId /*view*/,
                                           ViewId& /*newView*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::deleteView(DocId /*doc*/, ViewId /*view*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getDrawingDocName(DocId /*doc*/, KoString& /*name*/,
                                                    void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setDrawingDocName(DocId /*doc*/, const KoString& /*name*/,
                                                    void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::closeDrawingDoc(DocId /*doc*/, bool /*flag*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::saveDrawingDoc(DocId /*doc*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::addNewDrawingDocument(const KoString& /*name*/, bool /*flag*/,
                                                        DocId& /*doc*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getDrawingDocVersion(DocId /*doc*/, std::int32_t& /*version*/,
                                                       void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getDrawingDocDatabaseRevisionId(DocId /*doc*/,
                                                                  KoString& /*revision*/,
                                                                  void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getCameraInfoFromView(DocId /*doc*/, ViewId /*view*/,
                                                        KoGePoint3d& /*eye*/,
                                                        KoGePoint3d& /*target*/,
                                                        KoGeVector3d& /*up*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::deleteSheet(DocId /*doc*/, SheetId /*sheet*/, bool /*flag*/,
                                              void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isViewScaleFromBase(DocId /*doc*/, ViewId /*view*/,
                                                      bool& /*fromBase*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getViewScale(DocId /*doc*/, ViewId /*view*/, double& /*scale*/,
                                               void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getProjectProperties(const KoString& /*name*/,
                                                       void*& /*properties*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::setViewCenterPoint(DocId /*doc*/, ViewId /*view*/,
                                                     const KoGePoint3d& /*centre*/,
                                                     void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getSheetName(DocId /*doc*/, SheetId /*sheet*/, KoString& /*name*/,
                                               void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getViewName(DocId /*doc*/, ViewId /*view*/, KoString& /*name*/,
                                              void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getViewCenterPoint(DocId /*doc*/, ViewId /*view*/,
                                                     KoGePoint2d& /*centre*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getDrawingViews(DocId /*doc*/, SheetId /*sheet*/,
                                                  ViewIds& /*views*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getHoleFeatureData(DocId /*doc*/, ViewId /*view*/,
                                                     std::uint64_t /*value*/,
                                                     const KoDbEdgeRep* /*edge*/,
                                                     kobk::HoleFeatureData& /*data*/,
                                                     void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getThreadFeatureData(DocId /*doc*/, ViewId /*view*/,
                                                       std::uint64_t /*value*/,
                                                       const KoDbEdgeRep* /*edge*/,
                                                       kobk::ThreadFeatureData& /*data*/,
                                                       void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::startTransaction(DocId /*doc*/, const KoString& /*name*/,
                                                   std::uint32_t& /*transaction*/,
                                                   void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::abortTransaction(DocId /*doc*/, std::uint32_t /*transaction*/,
                                                   void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::endTransaction(DocId /*doc*/, std::uint32_t /*transaction*/,
                                                 void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::mergePreviousTransaction(DocId /*doc*/,
                                                           std::uint32_t /*transaction*/,
                                                           void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getActiveBrkProject(KoString& /*name*/, bool& /*flag*/,
                                                      void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::getFullDocumentName(const KoString& /*modelFile*/,
                                                      const KoString& /*representation*/,
                                                      KoString& /*fullName*/, void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::refreshAllDocuments(void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::clearAllTransactions(void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::isConnectionAlive(void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::createBriskenProjectedView(const KoDbViewRepInfo* /*info*/,
                                                             KoCvBdrWrapper* /*wrapper*/,
                                                             KoCorvaneObj::ViewRepZoneType /*zone*/,
                                                             DocId /*doc*/, void* /*cookie*/,
                                                             ViewId& /*newView*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::editBriskenView(const KoDbViewRepInfo* /*info*/, ViewId /*view*/,
                                                  void* /*cookie*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::syncShadedViewOptionToBrisken(KoDbDatabase* /*database*/,
                                                                void* /*cookie*/,
                                                                KoDbObjectId /*layout*/) {
    return notBuilt(__LINE__);
}

KoCv::ErrorStatus KoCvDrawingMgr::findCorrectSheet(KoDbObjectId /*layout*/, SheetId& /*sheet*/,
                                                   bool /*create*/, DocId /*doc*/,
                                                   void* /*cookie*/) {
    return notBuilt(__LINE__);
}

#pragma once
// The module's host reactor: the drawing-view object library's event reactor
// and an editor reactor in one object. Another module subclasses it in
// cloud-model mode, so the two operations after the interface's keep their
// place. Handlers whose work comes with the view-maintenance code answer
// failure (status 2, false, 0 or an empty text) and do nothing until then.

#include "kocore/KoEditorReactor.h"
#include "velmirobj/IKoCorvaneEventReactor.h"

class KoCvBdrReactor : public IKoCorvaneEventReactor, public KoEditorReactor {
public:
    // The create function of the runtime class: a new reactor, as its host object.
    static KoRxObject* create();

    // Object-library events.
    bool forwardsTransactions() const override { return false; }
    void startTransaction(std::uint64_t transactionNumber, const KoString& name) override;
    void abortTransaction(std::uint64_t transactionNumber) override;
    void endTransaction(std::uint64_t transactionNumber) override;
    void processUndoRedo(KoDbDatabase* database, int clientType, std::uint64_t transactionNumber,
                         const KoString& transactionName) override;
    void viewRepObjectToBeErased(KoDbViewRep* viewRep) override;
    void viewRepObjectErased(KoDbViewRep* viewRep) override;
    int getViewRepInfoFromBdr(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info) override;
    void viewRepObjectMoved(const KoDbObjectId& viewRepId) override;
    void viewRepObjectRotated(const KoDbObjectId& viewRepId) override;
    void viewRepObjectAlignmentChanged(const KoDbObjectId& viewRepId, bool aligned) override;
    void loadViewEdgeLayerLocalName(int layerStyleType, KoString& name) override;
    int generateBriskenShadedImage(const KoDbObjectId& viewRepId,
                                   std::vector<std::uint8_t>& bgraImage, std::uint32_t parameter1,
                                   std::uint32_t parameter2, KoDbExtents& extents) override;
    std::uint32_t getGraphicsWindowLayoutColor() override;
    bool hasCorvaneDocumentOpened(KoDbDatabase* database) override;
    bool viewRepBlockReferenceGetGeomExtentsDisabled() override;
    bool isViewRepDirty(const KoDbObjectId& viewRepId) override;
    bool isViewRepUnresolved(const KoDbObjectId& viewRepId) override;
    bool isDerivedFromCutView(const KoDbObjectId& viewRepId) override;
    bool isOutOfDate(KoDbViewport* viewport, bool beforeLastSave) override;
    void selSetObjectErased(const KoDbObjectId& selectionSetId) override;
    bool viewRepScaleChanged(const KoDbObjectId& viewRepId, double scale, int scaleId,
                             bool inherit) override;
    int addCurveConstraint(KoDbDatabase* database, std::uint64_t id1, std::uint64_t id2,
                           const KoString& edgeRep, std::uint64_t& constraintId) override;
    int getCurve(KoDbDatabase* database, std::uint64_t id, int index, KoGeCurve3d*& curve) override;
    int removeCurveConstraint(KoDbDatabase* database, std::uint64_t id, int index) override;
    int getBodyRevisionGuid(KoDbDatabase* database, std::uint64_t id1, std::uint64_t id2, int index,
                            GUID& guid) override;
    int getEdgeIds(KoDbDatabase* database, std::uint64_t id, int index, std::uint64_t& bodyId,
                   std::vector<long>& edgeIds) override;
    void viewSymbolsChanged(const KoDbObjectId& viewRepId, KoDbObjectIdArray symbolIds) override;
    void viewRepPropertiesChanged(const KoDbObjectId& viewRepId,
                                  const KoDbViewRepInfo& info) override;
    void setFaceId(const KoDbObjectId& viewRepId, int faceIndex, int faceId) override;
    void loadModelSpaceBodyOverrides(const KoDbObjectId& viewRepId) override;
    void sectionSymbolDirectionFlipped(const KoDbObjectId& viewRepId) override;
    bool isDragging() override;
    short setIsDragging(short dragging) override;
    bool isLivePreviewOn() override;
    void fixupBodyOccInfo(KoDbDatabase* database, const KoString& name) override;
    std::uint64_t createNewPersSubent(KoDbDatabase* database, const KoString& name,
                                      const std::vector<std::uint64_t>& idPath,
                                      int number) override;
    int removePersSubent(KoDbDatabase* database, std::uint64_t id,
                         const std::vector<std::uint64_t>& idPath, int number) override;
    KoString getCutBodiesJsonString(const KoDbObjectId& viewRepId) override;
    void loadBendData() override;
    KoString toFraction(double value, int precision) override;
    // Events the module leaves empty or answers false.
    void viewRepObjectDeepCloned(const KoDbObjectId&, const KoDbObjectId&) override {}
    void generateAutoBalloon(const KoDbObjectId&) override {}
    void generateBendId(const KoDbObjectId&) override {}
    void updateCameraOnAffectedView(const KoDbObjectId&) override {}
    void viewRepLayerChanged(const KoDbObjectId&) override {}
    void viewRepStyleChanged(const KoDbObjectId&) override {}
    bool getBodyOccurrencePath(const KoDbObjectId&, KoString&) override { return false; }
    bool getBodyId(const KoDbObjectId&, std::uint64_t&) override { return false; }

    // Called by start-up and unload on a reactor another module registered.
    virtual void onModuleLoad() {}
    virtual void onModuleUnload() {}

    // Editor events. The drawing events go to the current application manager.
    void dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName) override;
    void databaseToBeDestroyed(KoDbDatabase* database) override;
    // No drawing is saved while the current document is in view sketch mode;
    // the server drawing is still stored into the drawing being saved.
    void beginSave(KoDbDatabase* database, const wchar_t* fileName) override;
    // End of the pseudo command "()" pushed when the module loaded during LISP.
    void lispEnded() override;
    void lispCancelled() override;
    // A switch of the document mode ("*SDI") moves the document states.
    void sysVarChanged(const wchar_t* variableName, bool success) override;
    // The glyphs of the layout left behind go; the next scan draws the new one's.
    void layoutToBeSwitched(const wchar_t* oldLayoutName, const wchar_t* newLayoutName) override;

    // Set by start-up when it pushed the pseudo command "()".
    bool mLispCommandPending = false;

private:
    void endPendingLispCommand();
    // The current document's "VIEWSKETCHMODE" is on.
    static bool isCurrentDocumentInViewSketchMode();
};

/*
 * Declares the abstract interface through which the object library calls back into the module,
 * with KoCorvaneEventReactorMgr holding the pointer to the current implementation. Some operations
 * only notify, others ask for an answer, which comes back as the return value, through reference
 * or pointer parameters, or both. The interface keeps no state, so whatever must last from one
 * call to the next belongs to the implementer.
 */
#pragma once
// The events of the drawing-view object library, implemented by the module's
// reactor. The order of the operations is the library's contract.

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"

#include <cstdint>
#include <vector>

// Forward declarations are enough because these types appear below only behind pointers and
// references; an implementer that uses their members has to include their headers.
class KoDbDatabase;
class KoDbViewRep;
class KoDbViewRepInfo;
class KoDbExtents;
class KoDbIdMapping;
class KoDbViewport;
class KoGeCurve3d;
struct GUID;

// Common ABIs give virtual functions their table slots in declaration order. An operation inserted
// in the middle would shift those after it, and a caller built against the old order would then
// reach the wrong function.
class IKoCorvaneEventReactor {
public:
    // Lets an implementation be deleted through this type. It stands ahead of the operations in
    // the table, whereas IKoMerrowServiceHost declares its destructor last.
    virtual ~IKoCorvaneEventReactor() = default;

    virtual bool forwardsTransactions() const = 0;
    // Abort and end carry only the number, so an implementer that needs the name later must keep
    // it from here, keyed by that number.
    virtual void startTransaction(std::uint64_t transactionNumber, const KoString& name) = 0;
    virtual void abortTransaction(std::uint64_t transactionNumber) = 0;
    virtual void endTransaction(std::uint64_t transactionNumber) = 0;
    virtual void processUndoRedo(KoDbDatabase* database, int clientType,
                                 std::uint64_t transactionNumber,
                                 const KoString& transactionName) = 0;
    // The two erase calls pass the object itself, while the move, rotate and alignment calls pass
    // an id that the implementer has to resolve.
    virtual void viewRepObjectToBeErased(KoDbViewRep* viewRep) = 0;
    virtual void viewRepObjectErased(KoDbViewRep* viewRep) = 0;
    virtual int getViewRepInfoFromBdr(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info) = 0;
    virtual void viewRepObjectMoved(const KoDbObjectId& viewRepId) = 0;
    virtual void viewRepObjectRotated(const KoDbObjectId& viewRepId) = 0;
    virtual void viewRepObjectAlignmentChanged(const KoDbObjectId& viewRepId, bool aligned) = 0;
    // With no return value, the text left in name is the only answer the caller gets.
    virtual void loadViewEdgeLayerLocalName(int layerStyleType, KoString& name) = 0;
    // BGRA pixels of the shaded image; the two parameters are the library's.
    virtual int generateBriskenShadedImage(const KoDbObjectId& viewRepId,
                                           std::vector<std::uint8_t>& bgraImage,
                                           std::uint32_t parameter1, std::uint32_t parameter2,
                                           KoDbExtents& extents) = 0;
    virtual std::uint32_t getGraphicsWindowLayoutColor() = 0;
    virtual bool hasCorvaneDocumentOpened(KoDbDatabase* database) = 0;
    virtual bool viewRepBlockReferenceGetGeomExtentsDisabled() = 0;
    virtual bool isViewRepDirty(const KoDbObjectId& viewRepId) = 0;
    virtual bool isViewRepUnresolved(const KoDbObjectId& viewRepId) = 0;
    virtual bool isDerivedFromCutView(const KoDbObjectId& viewRepId) = 0;
    virtual bool isOutOfDate(KoDbViewport* viewport, bool beforeLastSave) = 0;
    virtual void selSetObjectErased(const KoDbObjectId& selectionSetId) = 0;
    virtual bool viewRepScaleChanged(const KoDbObjectId& viewRepId, double scale, int scaleId,
                                     bool inherit) = 0;
    virtual int addCurveConstraint(KoDbDatabase* database, std::uint64_t id1, std::uint64_t id2,
                                   const KoString& edgeRep, std::uint64_t& constraintId) = 0;
    // The implementer sets the caller's pointer through the reference. The signature does not fix
    // who deletes the curve, so settle that before changing either side.
    virtual int getCurve(KoDbDatabase* database, std::uint64_t id, int index,
                         KoGeCurve3d*& curve) = 0;
    virtual int removeCurveConstraint(KoDbDatabase* database, std::uint64_t id, int index) = 0;
    virtual int getBodyRevisionGuid(KoDbDatabase* database, std::uint64_t id1, std::uint64_t id2,
                                    int index, GUID& guid) = 0;
    // long has 64 bits on 64-bit Linux but 32 on 64-bit Windows, so both sides must agree on the
    // element type, not just on its name.
    virtual int getEdgeIds(KoDbDatabase* database, std::uint64_t id, int index,
                           std::uint64_t& bodyId, std::vector<long>& edgeIds) = 0;
    // The array is taken by value; a function taking a const reference instead would not override
    // this one.
    virtual void viewSymbolsChanged(const KoDbObjectId& viewRepId, KoDbObjectIdArray symbolIds) = 0;
    virtual void viewRepPropertiesChanged(const KoDbObjectId& viewRepId,
                                          const KoDbViewRepInfo& info) = 0;
    virtual void setFaceId(const KoDbObjectId& viewRepId, int faceIndex, int faceId) = 0;
    virtual void loadModelSpaceBodyOverrides(const KoDbObjectId& viewRepId) = 0;
    virtual void sectionSymbolDirectionFlipped(const KoDbObjectId& viewRepId) = 0;
    virtual bool isDragging() = 0;
    virtual short setIsDragging(short dragging) = 0;
    virtual bool isLivePreviewOn() = 0;
    virtual void fixupBodyOccInfo(KoDbDatabase* database, const KoString& name) = 0;
    // This and removePersSubent match the operations of the same names in IKoMerrowServiceHost,
    // with the database added in front.
    virtual std::uint64_t createNewPersSubent(KoDbDatabase* database, const KoString& name,
                                              const std::vector<std::uint64_t>& idPath,
                                              int number) = 0;
    virtual int removePersSubent(KoDbDatabase* database, std::uint64_t id,
                                 const std::vector<std::uint64_t>& idPath, int number) = 0;
    virtual KoString getCutBodiesJsonString(const KoDbObjectId& viewRepId) = 0;
    virtual void loadBendData() = 0;
    virtual KoString toFraction(double value, int precision) = 0;
    // Notifications the module leaves empty or answers false.
    virtual void viewRepObjectDeepCloned(const KoDbObjectId& sourceId,
                                         const KoDbObjectId& cloneId) = 0;
    virtual void generateAutoBalloon(const KoDbObjectId& viewRepId) = 0;
    virtual void generateBendId(const KoDbObjectId& viewRepId) = 0;
    virtual void updateCameraOnAffectedView(const KoDbObjectId& viewRepId) = 0;
    virtual void viewRepLayerChanged(const KoDbObjectId& viewRepId) = 0;
    virtual void viewRepStyleChanged(const KoDbObjectId& viewRepId) = 0;
    // An implementer that answers false may leave path unwritten, so a caller should look at the
    // result before the text; getBodyId works the same way.
    virtual bool getBodyOccurrencePath(const KoDbObjectId& viewRepId, KoString& path) = 0;
    virtual bool getBodyId(const KoDbObjectId& viewRepId, std::uint64_t& bodyId) = 0;
};

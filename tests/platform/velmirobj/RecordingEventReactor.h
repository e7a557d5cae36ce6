/*
 * Gives tests an event reactor whose answers are fixed and whose only state is two public vectors.
 * Calls about undo steps and erased selection sets append to them in the order of arrival, and the
 * other overrides return a constant without touching the object or their output arguments. A test
 * registers the object, runs the code under test and then reads the vectors directly. Nothing here
 * empties them, so entries of several steps add up unless the test clears them in between.
 */
#pragma once
// An event reactor that records processUndoRedo and the erased selection
// sets, and ignores everything else.

#include "velmirobj/IKoCorvaneEventReactor.h"

#include <vector>

class RecordingEventReactor : public IKoCorvaneEventReactor {
public:
    // One call's arguments. The database is a plain pointer that the record does not own, so it
    // may be compared but not followed once the database is gone.
    struct UndoRedo {
        KoDbDatabase* database;
        int clientType;
        std::uint64_t number;
        KoString name;
    };
    // A repeated call adds a second entry instead of replacing the first, so the size is the
    // number of calls.
    std::vector<UndoRedo> undoRedos;
    // An id reported twice stands here twice, which lets a test notice a double notification.
    std::vector<KoDbObjectId> erasedSelSets;

    void processUndoRedo(KoDbDatabase* database, int clientType, std::uint64_t number,
                         const KoString& name) override {
        // The braces fill UndoRedo by position, so its members must keep the order of these
        // parameters.
        undoRedos.push_back({database, clientType, number, name});
    }

    // A constant no, and the three transaction callbacks below leave no trace, so a test cannot
    // tell from this object whether they were called.
    bool forwardsTransactions() const override { return false; }
    void startTransaction(std::uint64_t, const KoString&) override {}
    void abortTransaction(std::uint64_t) override {}
    void endTransaction(std::uint64_t) override {}
    void viewRepObjectToBeErased(KoDbViewRep*) override {}
    void viewRepObjectErased(KoDbViewRep*) override {}
    // The info behind the pointer is not written, so a caller has to look at the returned number
    // before it reads the info.
    int getViewRepInfoFromBdr(const KoDbObjectId&, KoDbViewRepInfo*) override { return 2; }
    void viewRepObjectMoved(const KoDbObjectId&) override {}
    void viewRepObjectRotated(const KoDbObjectId&) override {}
    void viewRepObjectAlignmentChanged(const KoDbObjectId&, bool) override {}
    void loadViewEdgeLayerLocalName(int, KoString&) override {}
    // Answers 3 where the other int queries answer 2. The image bytes and the extents stay as the
    // caller passed them.
    int generateBriskenShadedImage(const KoDbObjectId&, std::vector<std::uint8_t>&, std::uint32_t,
                                   std::uint32_t, KoDbExtents&) override {
        return 3;
    }
    std::uint32_t getGraphicsWindowLayoutColor() override { return 0; }
    bool hasCorvaneDocumentOpened(KoDbDatabase*) override { return false; }
    bool viewRepBlockReferenceGetGeomExtentsDisabled() override { return false; }
    bool isViewRepDirty(const KoDbObjectId&) override { return false; }
    bool isViewRepUnresolved(const KoDbObjectId&) override { return false; }
    bool isDerivedFromCutView(const KoDbObjectId&) override { return false; }
    bool isOutOfDate(KoDbViewport*, bool) override { return false; }
    void selSetObjectErased(const KoDbObjectId& selSetId) override {
        erasedSelSets.push_back(selSetId);
    }
    bool viewRepScaleChanged(const KoDbObjectId&, double, int, bool) override { return false; }
    int addCurveConstraint(KoDbDatabase*, std::uint64_t, std::uint64_t, const KoString&,
                           std::uint64_t&) override {
        return 2;
    }
    // The curve pointer is left as it came in, so a caller that did not set it beforehand must not
    // use it after this answer.
    int getCurve(KoDbDatabase*, std::uint64_t, int, KoGeCurve3d*&) override { return 2; }
    int removeCurveConstraint(KoDbDatabase*, std::uint64_t, int) override { return 2; }
    int getBodyRevisionGuid(KoDbDatabase*, std::uint64_t, std::uint64_t, int, GUID&) override {
        return 2;
    }
    // The edge list is neither filled nor cleared: entries it held before the call are still there
    // afterwards.
    int getEdgeIds(KoDbDatabase*, std::uint64_t, int, std::uint64_t&, std::vector<long>&) override {
        return 2;
    }
    void viewSymbolsChanged(const KoDbObjectId&, KoDbObjectIdArray) override {}
    void viewRepPropertiesChanged(const KoDbObjectId&, const KoDbViewRepInfo&) override {}
    void setFaceId(const KoDbObjectId&, int, int) override {}
    void loadModelSpaceBodyOverrides(const KoDbObjectId&) override {}
    void sectionSymbolDirectionFlipped(const KoDbObjectId&) override {}
    bool isDragging() override { return false; }
    // The value is not remembered: after setIsDragging(1), isDragging() still gives false.
    short setIsDragging(short) override { return 0; }
    bool isLivePreviewOn() override { return false; }
    void fixupBodyOccInfo(KoDbDatabase*, const KoString&) override {}
    // Every call gives the same 0, so ids from this reactor cannot tell two subentities apart.
    std::uint64_t createNewPersSubent(KoDbDatabase*, const KoString&,
                                      const std::vector<std::uint64_t>&, int) override {
        return 0;
    }
    int removePersSubent(KoDbDatabase*, std::uint64_t, const std::vector<std::uint64_t>&,
                         int) override {
        return 2;
    }
    KoString getCutBodiesJsonString(const KoDbObjectId&) override { return KoString(); }
    void loadBendData() override {}
    KoString toFraction(double, int) override { return KoString(); }
    void viewRepObjectDeepCloned(const KoDbObjectId&, const KoDbObjectId&) override {}
    void generateAutoBalloon(const KoDbObjectId&) override {}
    void generateBendId(const KoDbObjectId&) override {}
    void updateCameraOnAffectedView(const KoDbObjectId&) override {}
    void viewRepLayerChanged(const KoDbObjectId&) override {}
    void viewRepStyleChanged(const KoDbObjectId&) override {}
    bool getBodyOccurrencePath(const KoDbObjectId&, KoString&) override { return false; }
    bool getBodyId(const KoDbObjectId&, std::uint64_t&) override { return false; }
};

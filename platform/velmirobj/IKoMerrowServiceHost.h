#pragma once
// The cloud-model service host: implemented by the cloud-model host module and
// handed out by the object library (KoDbViewRepUtil::getKoMerrowServiceHost).
// The slot positions are the contract with that module: beginLongWork is the
// 30th operation, endLongWork the 31st and suppressesRecoveryPrompt the 42nd
// (counted from 1, the destructor last); the reserved slots hold those places.

#include "kodb/KoDbExtents.h"
#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <cstdint>
#include <string>
#include <vector>

class KoDbDatabase;

class IKoMerrowServiceHost {
public:
    virtual std::uint64_t createNewPersSubent(const KoString& name,
                                              const std::vector<std::uint64_t>& idPath,
                                              int number) = 0; // 1
    virtual int removePersSubent(std::uint64_t id, const std::vector<std::uint64_t>& idPath,
                                 int number) = 0; // 2
    virtual void getConstraintEdges(const KoString& sourcePath, const KoString& constraintKey,
                                    std::uint64_t& value, std::vector<int>& edgeNumbers,
                                    const KoString& occurrencePath,
                                    const KoString& viewKey) = 0; // 3
    // The folder the host keeps the design's files in; 0 on success.
    virtual int workingDirectory(KoString& folder) = 0; // 4
    // Renders a preview of the view's source, seen through the camera (in the
    // model's units), turned by the rotation angle and drawn at the scale,
    // into the image file, and gives the image's extents; 0 on success.
    virtual int renderPreviewImage(const KoDbObjectId& viewRepId, const KoString& sourceKey,
                                   const KoDbViewRepCamera& camera, double rotationAngle,
                                   double scale, const KoString& imagePath,
                                   KoDbExtents& extents) = 0; // 5
    // The scale the design asks for, as a scale text; 0 when it wrote one
    // (the text is left as it was otherwise).
    virtual int getSourceScale(const KoString& sourceKey, KoString& scale) = 0; // 6
    virtual void onViewPlaced() = 0;                                            // 7
    virtual void processUndoRedo(bool undo, std::uint64_t transactionNumber,
                                 const KoString& transactionName) = 0; // 8
    virtual void onCutBodyList(const KoString& cutBodyList) = 0;       // 9
    virtual void onDocumentReady(KoDbDatabase* database) = 0;          // 10
    virtual void onDocumentCreated(KoDbDatabase* database) = 0;        // 11
    virtual bool automationQueryA() = 0;                               // 12
    virtual bool automationQueryB() = 0;                               // 13
    virtual void reservedSlot14() {}
    virtual void reservedSlot15() {}
    virtual void reservedSlot16() {}
    virtual void reservedSlot17() {}
    virtual void reservedSlot18() {}
    virtual void reservedSlot19() {}
    virtual void reservedSlot20() {}
    virtual void reservedSlot21() {}
    virtual void reservedSlot22() {}
    virtual void reservedSlot23() {}
    virtual void reservedSlot24() {}
    virtual void reservedSlot25() {}
    virtual void reservedSlot26() {}
    virtual void reservedSlot27() {}
    virtual void reservedSlot28() {}
    virtual void reservedSlot29() {}
    virtual void beginLongWork() = 0;                                 // 30
    virtual void endLongWork() = 0;                                   // 31
    virtual void bodyOverrideFolder(KoString& folder) = 0;            // 32
    virtual void bendData(std::string& text) = 0;                     // 33
    virtual void onViewRepCreated(const KoDbObjectId& viewRepId) = 0; // 34
    virtual void onViewRepPicked(const KoDbObjectId& viewRepId, double x, double y,
                                 double z) = 0; // 35
    virtual bool isFlatPatternSource() = 0;     // 36
    virtual bool isViewSyncOnOpenEnabled() = 0; // 37
    virtual bool sourceViewOrientation(const KoString& sourcePath, const double up[3],
                                       const double direction[3], double newUp[3],
                                       double newDirection[3]) = 0; // 38
    virtual bool isOrientationSyncEnabled() = 0;                    // 39
    virtual bool isAutoUpdateOnOpenForced() = 0;                    // 40
    virtual bool trailsOnRecompute() = 0;                           // 41
    // True: no recovery prompt for an unresolved view.
    virtual bool suppressesRecoveryPrompt() = 0;                   // 42
    virtual bool needsViewRescan(const KoString& commandName) = 0; // 43
    virtual ~IKoMerrowServiceHost() = default;

    // Written by the module around a viewport pick and a section-line drag.
    std::uint8_t viewportPickFlag = 0;
    int sectionLineDragState = 0;
};

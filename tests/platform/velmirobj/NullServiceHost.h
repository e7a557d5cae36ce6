/*
 * Every operation that returns a value answers 0 or false, and the others do nothing, so code
 * under test can call the host without any outside service. Nothing is recorded and no argument is
 * written to. A test derives from the class and replaces just the operations whose answers matter
 * to it.
 */
#pragma once
// A cloud-model service host that answers every operation with nothing; a
// test overrides what it needs.

#include "velmirobj/IKoMerrowServiceHost.h"

// Each member is marked override, so a change of a signature in the interface stops the build here
// instead of leaving a stale stub behind.
class NullServiceHost : public IKoMerrowServiceHost {
public:
    std::uint64_t createNewPersSubent(const KoString&, const std::vector<std::uint64_t>&,
                                      int) override {
        return 0;
    }
    int removePersSubent(std::uint64_t, const std::vector<std::uint64_t>&, int) override {
        return 0;
    }
    // The edge id and the list are results, but they keep whatever the caller put in them; the
    // caller must set them beforehand.
    void getConstraintEdges(const KoString&, const KoString&, std::uint64_t&, std::vector<int>&,
                            const KoString&, const KoString&) override {}
    int workingDirectory(KoString&) override { return 0; }
    int renderPreviewImage(const KoDbObjectId&, const KoString&, const KoDbViewRepCamera&, double,
                           double, const KoString&, KoDbExtents&) override {
        return 0;
    }
    // Returns 0 and leaves the scale text as it came in.
    int getSourceScale(const KoString&, KoString&) override { return 0; }
    void onViewPlaced() override {}
    void processUndoRedo(bool, std::uint64_t, const KoString&) override {}
    void onCutBodyList(const KoString&) override {}
    void onDocumentReady(KoDbDatabase*) override {}
    void onDocumentCreated(KoDbDatabase*) override {}
    bool automationQueryA() override { return false; }
    bool automationQueryB() override { return false; }
    void beginLongWork() override {}
    void endLongWork() override {}
    void bodyOverrideFolder(KoString&) override {}
    void bendData(std::string&) override {}
    void onViewRepCreated(const KoDbObjectId&) override {}
    void onViewRepPicked(const KoDbObjectId&, double, double, double) override {}
    bool isFlatPatternSource() override { return false; }
    bool isViewSyncOnOpenEnabled() override { return false; }
    // The last two arrays are left unwritten, so after false a caller must not read an orientation
    // from them.
    bool sourceViewOrientation(const KoString&, const double[3], const double[3], double[3],
                               double[3]) override {
        return false;
    }
    bool isOrientationSyncEnabled() override { return false; }
    bool isAutoUpdateOnOpenForced() override { return false; }
    bool trailsOnRecompute() override { return false; }
    bool suppressesRecoveryPrompt() override { return false; }
    bool needsViewRescan(const KoString&) override { return false; }
};

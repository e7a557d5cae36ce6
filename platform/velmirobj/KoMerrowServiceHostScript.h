#pragma once
// Test control: a cloud-model service host that answers from a script and
// records every call in order, with its arguments as text. Tests and the
// stand-in host hand it to the object library (kotest::setMerrowServiceHost).
//
// Unscripted, it has no folders (workingDirectory answers 1), writes no scale
// (getSourceScale answers 1), renders no image (renderPreviewImage answers 1
// and writes nothing), answers no to every yes/no query and gives no bend
// data. New persistent subentities get the ids 1, 2, 3, ...

#include "velmirobj/IKoMerrowServiceHost.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kotest {

class ScriptedServiceHost : public IKoMerrowServiceHost {
public:
    // The yes/no queries of the host.
    enum class Query {
        automationQueryA,
        automationQueryB,
        isFlatPatternSource,
        isViewSyncOnOpenEnabled,
        isOrientationSyncEnabled,
        isAutoUpdateOnOpenForced,
        trailsOnRecompute,
        suppressesRecoveryPrompt,
        needsViewRescan,
        sourceViewOrientation,
    };
    // The name of a query as the call log and the stand-in host's script write it.
    static const char* queryName(Query query);
    // False when the name is none of the queries'.
    static bool queryNamed(const std::string& name, Query& query);

    struct Call {
        std::string operation;
        // Text in quotes (UTF-8), numbers in decimal, points as (x,y,z),
        // ids by handle, separated by ", ".
        std::string arguments;
        bool operator==(const Call&) const = default;
    };
    const std::vector<Call>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }

    void setWorkingDirectory(const KoString& folder) { mWorkingDirectory = folder; }
    void setBodyOverrideFolder(const KoString& folder) { mBodyOverrideFolder = folder; }
    // Answers for getSourceScale, first in first out; once they are used up
    // it answers 1 and leaves the text alone.
    void pushSourceScale(int status, const KoString& scale);
    void setAnswer(Query query, bool yes) { mAnswers[static_cast<int>(query)] = yes; }
    // renderPreviewImage writes these bytes to the file it is given and
    // answers these extents.
    void setRenderedImage(std::vector<std::uint8_t> bytes, const KoDbExtents& extents);
    void setBendData(std::string text) { mBendData = std::move(text); }
    // What sourceViewOrientation gives when its query answers yes.
    void setSourceViewOrientation(const double up[3], const double direction[3]);

    std::uint64_t createNewPersSubent(const KoString& name,
                                      const std::vector<std::uint64_t>& idPath,
                                      int number) override;
    int removePersSubent(std::uint64_t id, const std::vector<std::uint64_t>& idPath,
                         int number) override;
    void getConstraintEdges(const KoString& sourcePath, const KoString& constraintKey,
                            std::uint64_t& value, std::vector<int>& edgeNumbers,
                            const KoString& occurrencePath, const KoString& viewKey) override;
    int workingDirectory(KoString& folder) override;
    int renderPreviewImage(const KoDbObjectId& viewRepId, const KoString& sourceKey,
                           const KoDbViewRepCamera& camera, double rotationAngle, double scale,
                           const KoString& imagePath, KoDbExtents& extents) override;
    int getSourceScale(const KoString& sourceKey, KoString& scale) override;
    void onViewPlaced() override;
    void processUndoRedo(bool undo, std::uint64_t transactionNumber,
                         const KoString& transactionName) override;
    void onCutBodyList(const KoString& cutBodyList) override;
    void onDocumentReady(KoDbDatabase* database) override;
    void onDocumentCreated(KoDbDatabase* database) override;
    bool automationQueryA() override;
    bool automationQueryB() override;
    void beginLongWork() override;
    void endLongWork() override;
    void bodyOverrideFolder(KoString& folder) override;
    void bendData(std::string& text) override;
    void onViewRepCreated(const KoDbObjectId& viewRepId) override;
    void onViewRepPicked(const KoDbObjectId& viewRepId, double x, double y, double z) override;
    bool isFlatPatternSource() override;
    bool isViewSyncOnOpenEnabled() override;
    bool sourceViewOrientation(const KoString& sourcePath, const double up[3],
                               const double direction[3], double newUp[3],
                               double newDirection[3]) override;
    bool isOrientationSyncEnabled() override;
    bool isAutoUpdateOnOpenForced() override;
    bool trailsOnRecompute() override;
    bool suppressesRecoveryPrompt() override;
    bool needsViewRescan(const KoString& commandName) override;

private:
    template <class... Args>
    void record(const char* operation, const Args&... args);
    bool answer(Query query, const std::string& arguments);

    struct Scale {
        int status;
        KoString text;
    };
    struct Image {
        std::vector<std::uint8_t> bytes;
        KoDbExtents extents;
    };

    std::vector<Call> mCalls;
    std::optional<KoString> mWorkingDirectory;
    KoString mBodyOverrideFolder;
    std::deque<Scale> mScales;
    bool mAnswers[static_cast<int>(Query::sourceViewOrientation) + 1] = {};
    std::optional<Image> mImage;
    std::string mBendData;
    double mUp[3] = {0.0, 1.0, 0.0};
    double mDirection[3] = {0.0, 0.0, 1.0};
    std::uint64_t mNextSubent = 1;
};

} // namespace kotest

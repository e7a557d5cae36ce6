#pragma once
// What kind of model a view shows and which representations it offers, asked
// of the current application manager's drawing manager once and kept, so the
// ribbon and the commands need not ask the server again for every control.

#include "editor/KoCvPreviewInfoQuery.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "requests/IKoCvViewSourceDocInfoQuery.h"
#include "shell/KoCvErrorStatus.h"

#include <cstdint>
#include <memory>

class KoCvViewEditorImpl;
class KoDbObjectId;
class KoDbViewRepCamera;
namespace kobk {
struct KoDbModelRepInfos;
}

class KoCvViewSourceDocInfoQuery : public IKoCvViewSourceDocInfoQuery {
public:
    // Empty, and unable to size a view.
    KoCvViewSourceDocInfoQuery() = default;
    // Empty, with the preview information that sizes views of the source type.
    explicit KoCvViewSourceDocInfoQuery(KoDbViewRep::SourceType sourceType);
    // A copy has preview information of its own.
    KoCvViewSourceDocInfoQuery(const KoCvViewSourceDocInfoQuery& other);
    KoCvViewSourceDocInfoQuery& operator=(const KoCvViewSourceDocInfoQuery& other);
    ~KoCvViewSourceDocInfoQuery() override;

    // Empty name answers eDocumentUnavailable. Full asks for the whole
    // description; otherwise only the representations, with the flags left 0.
    // A drawing-manager failure is answered as is and leaves the query empty.
    KoCv::ErrorStatus query(const KoString& modelFile, bool full) override;

    bool isPart() const { return isFlagOn(kPart); }
    bool isAssembly() const { return isFlagOn(kAssembly); }
    bool isPresentation() const { return isFlagOn(kPresentation); }
    bool isSheetMetal() const { return isFlagOn(kSheetMetal); }
    bool hasFlatPattern() const { return isFlagOn(kHasFlatPattern); }
    bool isWeldment() const { return isFlagOn(kWeldment); }
    bool isVarlet() const { return isFlagOn(kVarlet); }
    bool isMoldry() const { return isFlagOn(kMoldry); }
    bool isMultiBody() const { return isFlagOn(kMultiBody); }
    // The server's word as it came; only the bits above are interpreted.
    std::uint32_t briseknSourceFlags() const { return mSourceFlags; }

    KoString& activePresentationView() { return mActivePresentationView; }
    KoString& activeDesignView() override { return mActiveDesignView; }
    KoString& activePosVar() override { return mActivePosVar; }
    KoString& activeLOD() override { return mActiveLOD; }
    KoString& defaultMember() { return mDefaultMember; }
    Names& presentationViews() { return mPresentationViews; }
    Names& posVars() { return mPosVars; }
    Names& LODs() override { return mLODs; }
    Names& members() { return mMembers; }
    // Read-only: the request layer matches a member's design views against
    // the view's; only the view editor changes the list.
    const Names& designViews() const override { return mDesignViews; }

    // Null for a query made without a source type.
    KoCvPreviewInfoQuery* previewInfoQuery() const { return mPreviewInfo.get(); }
    // The preview information's sizing; 1 without it.
    KoCv::ErrorStatus computeViewSize(const KoDbObjectId& layout, KoDbViewRep::ViewType viewType,
                                      KoDbViewRep::ViewOrientType orientation, double& width,
                                      double& height, KoCorvaneObj::ViewRepZoneType zone,
                                      int projection, const KoDbViewRepCamera* camera);
    // The automatic scale of the view in its standard camera (size failures
    // answered as they are).
    KoCv::ErrorStatus computeScaleToLayout(const KoDbObjectId& layout,
                                           KoDbViewRep::ViewType viewType,
                                           KoDbViewRep::ViewOrientType orientation,
                                           double currentScale, double& scale);
    KoCv::ErrorStatus computeScaleToLayout(const KoDbObjectId& layout, double width, double height,
                                           double currentScale, double& scale);

private:
    // The view editor reads the design-view and weld-instance lists itself.
    friend class KoCvViewEditorImpl;

    static constexpr std::uint32_t kPart = 0x2;
    static constexpr std::uint32_t kAssembly = 0x4;
    static constexpr std::uint32_t kPresentation = 0x8;
    static constexpr std::uint32_t kSheetMetal = 0x10;
    static constexpr std::uint32_t kHasFlatPattern = 0x20;
    static constexpr std::uint32_t kWeldment = 0x40;
    static constexpr std::uint32_t kVarlet = 0x80;
    static constexpr std::uint32_t kMoldry = 0x100;
    static constexpr std::uint32_t kMultiBody = 0x200;

    void setFlag(std::uint32_t bits) { mSourceFlags |= bits; }
    bool isFlagOn(std::uint32_t bits) const { return (mSourceFlags & bits) != 0; }
    void clear();
    KoCv::ErrorStatus queryModelRepInfos(const KoString& modelFile);
    KoCv::ErrorStatus queryViewSourceDocInfo(const KoString& modelFile);
    // Design views, positional representations and levels of detail, each
    // list with its active name.
    void takeRepresentations(const kobk::KoDbModelRepInfos& reps);

    std::uint32_t mSourceFlags = 0;
    KoString mActivePresentationView;
    KoString mActiveDesignView;
    KoString mActivePosVar;
    KoString mActiveLOD;
    KoString mDefaultMember;
    Names mDesignViews;
    Names mPresentationViews;
    Names mPosVars;
    Names mLODs;
    Names mWeldInstances;
    Names mMembers;
    std::unique_ptr<KoCvPreviewInfoQuery> mPreviewInfo;
};

/*
 * Keeps the answer of one model query in members and hands view sizing to an optional preview
 * object. A query clears the old answer, then fills it through one of two drawing manager
 * requests, which both end in takeRepresentations for the lists they share. The sizing methods
 * read none of that answer: they depend on mPreviewInfo alone, which a query leaves untouched, so
 * a failed query does not take sizing away.
 */
#include "editor/KoCvViewSourceDocInfoQuery.h"

#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"

#include <string>
#include <vector>

namespace {

// Replaces the target list and keeps the source order; an empty source leaves it empty.
void copyNames(const std::vector<std::wstring>& from, KoArray<KoString>& to) {
    to.removeAll();
    for (const std::wstring& name : from)
        to.append(KoString(name));
}

} // namespace

KoCvViewSourceDocInfoQuery::KoCvViewSourceDocInfoQuery(KoDbViewRep::SourceType sourceType)
    : mPreviewInfo(std::make_unique<KoCvPreviewInfoQuery>(sourceType)) {}

// The unique_ptr member rules out a default copy, so the fields are listed by hand here and in
// operator=. A new field has to go into both, or copies silently lose it.
KoCvViewSourceDocInfoQuery::KoCvViewSourceDocInfoQuery(const KoCvViewSourceDocInfoQuery& other)
    : IKoCvViewSourceDocInfoQuery(other), mSourceFlags(other.mSourceFlags),
      mActivePresentationView(other.mActivePresentationView),
      mActiveDesignView(other.mActiveDesignView), mActivePosVar(other.mActivePosVar),
      mActiveLOD(other.mActiveLOD), mDefaultMember(other.mDefaultMember),
      mDesignViews(other.mDesignViews), mPresentationViews(other.mPresentationViews),
      mPosVars(other.mPosVars), mLODs(other.mLODs), mWeldInstances(other.mWeldInstances),
      mMembers(other.mMembers),
      mPreviewInfo(other.mPreviewInfo ? std::make_unique<KoCvPreviewInfoQuery>(*other.mPreviewInfo)
                                      : nullptr) {}

KoCvViewSourceDocInfoQuery&
KoCvViewSourceDocInfoQuery::operator=(const KoCvViewSourceDocInfoQuery& other) {
    // Without this, self-assignment would swap the preview object for a clone and leave pointers
    // obtained from previewInfoQuery() dangling.
    if (this == &other)
        return *this;
    mSourceFlags = other.mSourceFlags;
    mActivePresentationView = other.mActivePresentationView;
    mActiveDesignView = other.mActiveDesignView;
    mActivePosVar = other.mActivePosVar;
    mActiveLOD = other.mActiveLOD;
    mDefaultMember = other.mDefaultMember;
    mDesignViews = other.mDesignViews;
    mPresentationViews = other.mPresentationViews;
    mPosVars = other.mPosVars;
    mLODs = other.mLODs;
    mWeldInstances = other.mWeldInstances;
    mMembers = other.mMembers;
    // The old preview object is destroyed here, so pointers to it must not be kept across an
    // assignment.
    mPreviewInfo =
        other.mPreviewInfo ? std::make_unique<KoCvPreviewInfoQuery>(*other.mPreviewInfo) : nullptr;
    return *this;
}

KoCvViewSourceDocInfoQuery::~KoCvViewSourceDocInfoQuery() = default;

KoCv::ErrorStatus KoCvViewSourceDocInfoQuery::computeViewSize(
    const KoDbObjectId& layout, KoDbViewRep::ViewType viewType,
    KoDbViewRep::ViewOrientType orientation, double& width, double& height,
    KoCorvaneObj::ViewRepZoneType zone, int projection, const KoDbViewRepCamera* camera) {
    // A default-constructed query ends here, with width and height left as the caller set them.
    if (!mPreviewInfo)
        return KoCv::eGeneralError;
    return mPreviewInfo->computeViewSize(layout, viewType, orientation, width, height, zone,
                                         projection, camera);
}

KoCv::ErrorStatus KoCvViewSourceDocInfoQuery::computeScaleToLayout(
    const KoDbObjectId& layout, KoDbViewRep::ViewType viewType,
    KoDbViewRep::ViewOrientType orientation, double currentScale, double& scale) {
    if (!mPreviewInfo)
        return KoCv::eGeneralError;
    double width = 1.0;
    double height = 1.0;
    // The status is tested as a truth value, which relies on eOk being zero.
    if (const KoCv::ErrorStatus status = computeViewSize(
            layout, viewType, orientation, width, height, KoCorvaneObj::kUndefined, -1, nullptr))
        return status;
    return computeScaleToLayout(layout, width, height, currentScale, scale);
}

KoCv::ErrorStatus KoCvViewSourceDocInfoQuery::computeScaleToLayout(const KoDbObjectId& layout,
                                                                   double width, double height,
                                                                   double currentScale,
                                                                   double& scale) {
    // Checked here too, because callers can come straight to this overload with a width and height
    // of their own.
    if (!mPreviewInfo)
        return KoCv::eGeneralError;
    return mPreviewInfo->computeScaleToLayout(layout, width, height, currentScale, scale);
}

KoCv::ErrorStatus KoCvViewSourceDocInfoQuery::query(const KoString& modelFile, bool full) {
    // Has to come before the requests because setFlag only adds bits: a part (0x2) followed by an
    // assembly (0x4) would otherwise leave 0x6 and answer true to both.
    clear();
    if (modelFile.isEmpty())
        return KoCv::eDocumentUnavailable;
    return full ? queryViewSourceDocInfo(modelFile) : queryModelRepInfos(modelFile);
}

void KoCvViewSourceDocInfoQuery::clear() {
    mSourceFlags = 0;
    // The list holds addresses because a braced list of the strings themselves would hold copies,
    // and the members would keep their old text.
    for (KoString* name : {&mActivePresentationView, &mActiveDesignView, &mActivePosVar,
                           &mActiveLOD, &mDefaultMember})
        *name = KoString();
    for (Names* names :
         {&mDesignViews, &mPresentationViews, &mPosVars, &mLODs, &mWeldInstances, &mMembers})
        names->removeAll();
}

KoCv::ErrorStatus KoCvViewSourceDocInfoQuery::queryModelRepInfos(const KoString& modelFile) {
    // Filled locally and taken over only on eOk, so a failing request cannot leave half an answer
    // in the members.
    kobk::KoDbModelRepInfos infos;
    const KoCv::ErrorStatus status =
        KoCvBrkAppMgr::instance().drawingMgr().getModelRepInfos(modelFile, infos);
    if (status != KoCv::eOk)
        return status;
    // The flags stay 0 on this path, so isPart() and its siblings answer false whatever the model
    // is; callers that need them must query with full set.
    takeRepresentations(infos);
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCvViewSourceDocInfoQuery::queryViewSourceDocInfo(const KoString& modelFile) {
    kobk::ViewSourceDocInfo info;
    const KoCv::ErrorStatus status =
        KoCvBrkAppMgr::instance().drawingMgr().getViewSourceDocInfo(modelFile, info);
    if (status != KoCv::eOk)
        return status;
    // Bits combine: 0x14 makes both isAssembly() (0x4) and isSheetMetal() (0x10) true.
    setFlag(info.sourceFlags);
    copyNames(info.members, mMembers);
    mDefaultMember = KoString(info.defaultMember);
    copyNames(info.presentationViews, mPresentationViews);
    mActivePresentationView = KoString(info.activePresentationView);
    copyNames(info.weldInstances, mWeldInstances);
    takeRepresentations(info.representations);
    return KoCv::eOk;
}

// Lists and active names are copied independently, with no check that an active name occurs in its
// list.
void KoCvViewSourceDocInfoQuery::takeRepresentations(const kobk::KoDbModelRepInfos& reps) {
    copyNames(reps.designViews, mDesignViews);
    mActiveDesignView = KoString(reps.activeDesignView);
    copyNames(reps.positionalRepresentations, mPosVars);
    mActivePosVar = KoString(reps.activePositionalRepresentation);
    copyNames(reps.levelsOfDetail, mLODs);
    mActiveLOD = KoString(reps.activeLevelOfDetail);
}

// What the command bodies set up before they prompt: paper space and the
// server drawing, the drawing standard, the parent's description, the
// extents and camera of model-space and cloud-model sources, and the
// automatic scale of a new base view.

#include "commands/KoCvViewCommonCmd.h"

#include "editor/KoCvMessage.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewRepUtilScale.h"
#include "kopal/KoPal.h"
#include "requests/KoCvViewRepUtil.h"
#include "requests/KoCvViewRequestContext.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvLongOperationScope.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

constexpr unsigned kNotInPaperSpace = 165;
constexpr unsigned kNoServerDrawing = 40031;

KoGePoint3d centreOf(const KoDbExtents& extents) {
    const KoGePoint3d& low = extents.minPoint();
    const KoGePoint3d& high = extents.maxPoint();
    return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
}

} // namespace

// An optional that holds nothing also differs from 1, so a CVPORT that cannot be read counts as
// not being in paper space. That refusal is echoed and so depends on CMDECHO, while the missing
// server drawing is printed whatever CMDECHO says.
bool KoCvViewCommonCmd::onInitialize() {
    if (KoCv::readShortVariable(L"CVPORT") != 1) {
        KoCvMessage::echo(kNotInPaperSpace);
        return false;
    }
    KoDbDatabase* database = workingDatabase();
    // In a Merrow document the server drawing is not checked. Elsewhere a null database already
    // fails inside validateBdrDocument, so the null test below matters for Merrow documents only.
    if (!koIsMerrowDoc() && !validateBdrDocument(database, false)) {
        KoCvMessage::print(kNoServerDrawing);
        return false;
    }
    // The result is ignored, so a standard that cannot be read does not stop the command;
    // initStandardSettings makes the same read and reports its outcome.
    if (database != nullptr)
        KoDbViewRepStandardUtil::viewRepStandardInfo(database, mStandardInfo, false);
    return true;
}

bool KoCvViewCommonCmd::initStandardSettings() {
    KoDbDatabase* database = workingDatabase();
    return database != nullptr && KoDbViewRepStandardUtil::viewRepStandardInfo(
                                      database, mStandardInfo, false) == Vorn::eOk;
}

bool KoCvViewCommonCmd::validateBdrDocument(KoDbDatabase* database, bool create) {
    if (database == nullptr)
        return false;
    KoCvBdrWrapper* wrapper = KoCvBrkAppMgr::instance().bdrWrapper(database, create, create);
    // A wrapper alone is not enough: a drawing document id of 0 counts as having no server
    // drawing.
    return wrapper != nullptr && wrapper->drawingDocumentId() != 0;
}

bool KoCvViewCommonCmd::initParentViewRepInfo(const KoDbObjectId& parentViewRepId) {
    // While a description is held, the call returns without looking at the id, so reading another
    // parent needs mParentViewRepInfo reset first.
    if (mParentViewRepInfo)
        return true;
    mParentViewRepInfo = std::make_unique<KoDbViewRepInfo>();
    return KoCvViewRepUtil::initialViewRepInfo(parentViewRepId, mParentViewRepInfo.get(), nullptr);
}

bool KoCvViewCommonCmd::initSolidExtents(bool partial, const KoDbObjectIdArray& bodyIds) {
    const KoCvLongOperationScope longWork;
    KoDbDatabase* database = workingDatabase();
    mSolidExtents.reset();
    const Vorn::ErrorStatus status =
        KoDbViewRepUtil::getSolidsExtents(database, partial, bodyIds, mSolidExtents);
    // An empty model space is the origin.
    if (!mSolidExtents.isValid())
        mSolidExtents.addPoint(KoGePoint3d(0, 0, 0));
    // mAllSolidsExtents covers the whole model space even when only some bodies are shown. The
    // full case copies the box, origin fallback included, and saves a second query; the partial
    // case queries again without that fallback, and its status is not reported.
    if (partial) {
        mAllSolidsExtents.reset();
        KoDbViewRepUtil::getSolidsExtents(database, false, KoDbObjectIdArray(), mAllSolidsExtents);
    } else {
        mAllSolidsExtents = mSolidExtents;
    }
    return status == Vorn::eOk;
}

bool KoCvViewCommonCmd::initMerrowSolidExtents() {
    mSolidExtents.reset();
    return KoDbViewRepUtil::getMerrowModelExtents(workingDatabase(), mSolidExtents) == Vorn::eOk;
}

bool KoCvViewCommonCmd::initMerrowCamera() {
    // The extents must be read first, because syncMerrowCamera aims at their centre.
    if (!initMerrowSolidExtents())
        return false;
    syncMerrowCamera();
    return true;
}

void KoCvViewCommonCmd::syncMerrowCamera() {
    // The eye sits one unit from the centre on the negative y side and looks along positive y with
    // z up. Extents from (0,0,0) to (4,2,6) give the target (2,1,3) and the eye (2,0,3).
    const KoGePoint3d target = centreOf(mSolidExtents);
    mMsCurrentCamera.setEyeTargetUpVector(target - KoGeVector3d(0, 1, 0), target,
                                          KoGeVector3d(0, 0, 1));
}

// Call initSolidExtents first: the current view's direction is kept, but the camera is moved to
// look at the centre of mSolidExtents.
bool KoCvViewCommonCmd::initModelSpaceCamera() {
    const Vorn::ErrorStatus status =
        KoDbViewRepUtil::getCurrentModelViewCamera(workingDatabase(), mMsCurrentCamera);
    const KoGePoint3d origin(0, 0, 0);
    // Both corners at the origin is what initSolidExtents leaves for an empty model space, so
    // there is nothing to centre on and the camera stays as read.
    if (mSolidExtents.minPoint().isEqualTo(origin) && mSolidExtents.maxPoint().isEqualTo(origin))
        return false;
    const KoGePoint3d centre = centreOf(mSolidExtents);
    const KoGeVector3d toTarget = mMsCurrentCamera.target() - mMsCurrentCamera.eye();
    // Eye and target move together, which keeps distance and direction. With the eye at (0,-5,0),
    // the target at the origin and the centre at (10,0,0), the new eye is (10,-5,0).
    mMsCurrentCamera.setEyeTargetUpVector(centre - toTarget, centre, mMsCurrentCamera.upVector());
    return status == Vorn::eOk;
}

// The switch finds a scale for the source type, and the block after it sets that scale if apply is
// true. Without apply, a file preview still receives its extents and a Merrow scale still joins
// the list. False means only that there is no base view to scale; a failed computation returns
// true and leaves the scale alone.
bool KoCvViewCommonCmd::autoScaleToLayout(bool apply) {
    KoCvViewRequestContext* context = mViewRep ? mViewRep->viewRequestContext() : nullptr;
    KoDbViewRepInfo* info = context ? context->viewRepInfo() : nullptr;
    if (info == nullptr || !KoDbViewRepUtil::isBaseViewType(info->viewType()))
        return false;
    KoCv::ErrorStatus status = KoCv::eOk;
    // Stays negative when nothing is proposed; the test for a positive value below then keeps the
    // current scale.
    double proposed = -1.0;
    KoString scaleText(L"1:1");
    switch (info->sourceType()) {
    case KoDbViewRep::kFile: {
        KoCvViewSourceDocInfoQuery* query = sourceDocInfoQuery();
        KoGePoint3d minimum;
        KoGePoint3d maximum;
        if (info->fullFileName().empty() || query == nullptr || !mPlaceJig ||
            !mPlaceJig->previewModelExtents(minimum, maximum))
            break;
        if (KoCvPreviewInfoQuery* preview = query->previewInfoQuery())
            preview->setModelExtents(minimum, maximum);
        if (apply)
            status = query->computeScaleToLayout(info->layoutId(), info->viewType(),
                                                 info->viewOrientType(), info->scale(), proposed);
        break;
    }
    case KoDbViewRep::kModelSpace: {
        KoCvViewSourceDocInfoQuery query(KoDbViewRep::kModelSpace);
        KoCvPreviewInfoQuery* preview = query.previewInfoQuery();
        preview->setModelExtents(mSolidExtents.minPoint(), mSolidExtents.maxPoint());
        double width = 1.0;
        double height = 1.0;
        // The zone kUndefined keeps computeViewSize from turning the camera. The current camera is
        // used for a custom or last orientation, and the standard ones ignore it.
        status = preview->computeViewSize(info->layoutId(), info->viewType(),
                                          info->viewOrientType(), width, height,
                                          KoCorvaneObj::kUndefined, -1, &mMsCurrentCamera);
        if (status == KoCv::eOk && apply)
            status = preview->computeScaleToLayout(info->layoutId(), width, height, info->scale(),
                                                   proposed);
        break;
    }
    case KoDbViewRep::kMerrow:
        proposed = 1.0;
        if (IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost()) {
            if (host->getSourceScale(info->sourceKey(), scaleText) != 0) {
                status = KoCv::eGeneralError;
                break;
            }
            // The design's scale joins the drawing's list, applied or not.
            if (parseScale(scaleText.kwsz(), proposed) && proposed > 0.0) {
                KoCvViewRepUtil::addScaleToList(scaleText);
                scaleListRefresh();
            }
        }
        break;
    }
    if (apply && status == KoCv::eOk && proposed > 0.0) {
        setStateFlag(kSettingAutoScale);
        // The destructor clears the flag on every way out, so it cannot stay set if setting the
        // scale throws.
        struct Cleared {
            KoCvViewCommonCmd& command;
            ~Cleared() { command.clearStateFlag(kSettingAutoScale); }
        } cleared{*this};
        // A Merrow scale is set from its text, while a computed number is first matched to the
        // scale list.
        if (info->sourceType() == KoDbViewRep::kMerrow)
            setScale(scaleText.kwsz());
        else
            autoSetScale(proposed);
    }
    return true;
}

void KoCvViewCommonCmd::autoSetScale(double scale) {
    // An index of -1 means that the list offers no match, and the number itself is then set.
    const int closest = scaleList().findClosestScaleIdx(scale);
    if (closest != -1)
        setScaleIndex(closest);
    else
        setScale(scale);
}

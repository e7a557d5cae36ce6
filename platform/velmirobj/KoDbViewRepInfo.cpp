#include "velmirobj/KoDbViewRepInfo.h"

#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "velmirobj/KoDbViewRepUtil.h"

KoDbViewRep::ViewType KoDbViewRepInfo::viewType() const {
    return KoDbViewRepUtil::getViewTypeFromBrkToVorn(mViewData.viewType);
}

void KoDbViewRepInfo::setViewType(KoDbViewRep::ViewType type) {
    mViewData.viewType = KoDbViewRepUtil::getViewTypeFromVornToBrk(type);
}

KoDbViewRep::ViewOrientType KoDbViewRepInfo::viewOrientType() const {
    return KoDbViewRepUtil::getViewOrientTypeFromBrkToVorn(mViewData.viewOrientation);
}

void KoDbViewRepInfo::setViewOrientType(KoDbViewRep::ViewOrientType type) {
    mViewData.viewOrientation = KoDbViewRepUtil::getViewOrientTypeFromVornToBrk(type);
}

KoDbViewRep::ViewStyleType KoDbViewRepInfo::viewStyleType() const {
    return KoDbViewRepUtil::getViewStyleFromBrkToVorn(mViewData.viewStyle);
}

void KoDbViewRepInfo::setViewStyleType(KoDbViewRep::ViewStyleType type) {
    mViewData.viewStyle = kobk::ViewEnums::EViewStyle(static_cast<std::uint32_t>(type));
}

void KoDbViewRepInfo::setScale(double scale) {
    setScale(KoDbObjectId::kNull, scale);
}

void KoDbViewRepInfo::setScale(const KoDbObjectId& scaleId, double scale) {
    mScaleId = scaleId;
    mViewData.scale = scale;
}

void KoDbViewRepInfo::setShowHatching(bool show, bool explicitly) {
    mShowHatch = show;
    mShowHatchExplicit = explicitly;
}

void KoDbViewRepInfo::setViewRepHiddenLineData(KoDbViewRepHiddenLineData* data) {
    mHiddenLines.reset(data);
}

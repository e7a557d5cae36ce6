/*
 * Translates between the drawing's view settings and the view data kept in the back end's terms.
 * View type, orientation and style are stored as back-end values and converted on reading. The
 * section depth is held in both unit systems, and whichever setter is used fills in the other
 * value.
 */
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

// Also clears the scale id, so that a plain number does not stay tied to an earlier scale object.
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

namespace {
constexpr double kDepthMarker = -1.7976931348623157e308;
}

// With a factor of 10, depth 5 is stored with a converted depth of 50. The marker is copied
// unscaled so that an exact comparison still recognises it.
void KoDbViewRepInfo::setSectionDepth(double depth) {
    mViewData.sectionDepth = depth;
    mConvertedDepth =
        depth == kDepthMarker ? depth : depth * KoDbViewRepUtil::getUnitConversionFactor(mDatabase);
}

void KoDbViewRepInfo::setConvertedSectionDepth(double depth) {
    mConvertedDepth = depth;
    mViewData.sectionDepth =
        depth == kDepthMarker ? depth : depth / KoDbViewRepUtil::getUnitConversionFactor(mDatabase);
}

// Takes ownership: the caller must not delete the pointer, and data held earlier is let go.
void KoDbViewRepInfo::setViewRepHiddenLineData(KoDbViewRepHiddenLineData* data) {
    mHiddenLines.reset(data);
}

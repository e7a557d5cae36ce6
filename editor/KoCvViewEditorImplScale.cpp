// The view's scale: chosen from the scale list, given as a number or typed.

#include "editor/KoCvScaleText.h"
#include "editor/KoCvViewEditorImpl.h"

#include "kodb/KoDbAnnotationScale.h"
#include "kodb/KoDbDistanceText.h"
#include "kodb/KoDbObjectPointer.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <cmath>
#include <string>

namespace {

constexpr unsigned kFromParentName = 218;
constexpr double kThreshold = 1e-10;

// "(%s)" with the from-parent name: a scale text holding it asks for the
// parent's scale.
KoString fromParentMarker() {
    return KoString::format(L"(%s)", KoCorvaneUtil::loadResourceString(kFromParentName).kwsz());
}

// The host's text of a value, empty when it cannot be written.
KoString formatted(double value) {
    wchar_t text[128];
    return kodbRToS(value, -1, -1, text, std::size(text)) == Vorn::eNormal ? KoString(text)
                                                                           : KoString();
}

} // namespace

void KoCvViewEditorImpl::setBaseViewRepInfo(const KoDbViewRepInfo* baseInfo) {
    mBaseViewInfo = baseInfo;
    const KoString text = baseInfo ? fromParentScaleText() : KoString();
    mScaleList.init(workingDatabase(), baseInfo, text.kwsz());
}

// The base's effective scale by its name in the drawing's list, else as the
// host writes the value, followed by the marker.
KoString KoCvViewEditorImpl::fromParentScaleText() const {
    KoDbObjectId scaleId;
    const double value = scale(scaleId, *mBaseViewInfo, true);
    KoString name;
    KoDbObjectPointer<KoDbAnnotationScale> named(scaleId, KoDbOpenMode::kForRead);
    if (named.openStatus() == Vorn::eOk)
        name = KoString(named->name());
    else if (value > 0.0)
        name = formatted(value);
    return name.isEmpty() ? fromParentMarker() : name + KoString(L" ") + fromParentMarker();
}

void KoCvViewEditorImpl::scaleListRefresh() {
    mScaleList.init(workingDatabase(), nullptr, nullptr);
}

bool KoCvViewEditorImpl::availableScales(Names& names) const {
    names = mScaleList.names();
    return !names.isEmpty();
}

bool KoCvViewEditorImpl::setScaleIndex(int index) {
    KoDbObjectId scaleId;
    double value = 0.0;
    if (!mViewInfo || !mScaleList.getScale(index, scaleId, value))
        return false;
    return plainChange(setScale(*mViewInfo, scaleId, value));
}

int KoCvViewEditorImpl::scaleIndex() const {
    if (!mViewInfo)
        return -1;
    if (!isBaseView() && mViewInfo->inheritScale())
        return mScaleList.fromParentIdx();
    return mViewInfo->scaleId().isNull() ? -1 : mScaleList.findScaleIdx(mViewInfo->scaleId());
}

KoString KoCvViewEditorImpl::scaleString() {
    const int index = scaleIndex();
    if (index != -1 && index < mScaleList.length())
        return mScaleList.names()[index];
    return mViewInfo ? formatted(mViewInfo->scale()) : KoString();
}

bool KoCvViewEditorImpl::setScale(double value) {
    return mViewInfo && plainChange(setScale(*mViewInfo, KoDbObjectId::kNull, value));
}

bool KoCvViewEditorImpl::setScale(const wchar_t* scaleText) {
    double value = 0.0;
    KoDbObjectId scaleId;
    if (!mViewInfo || !updateScaleRatio(scaleText, value, scaleId))
        return false;
    return plainChange(setScale(*mViewInfo, scaleId, value));
}

double KoCvViewEditorImpl::scale() const {
    return mViewInfo ? mViewInfo->scale() : 0.0;
}

bool KoCvViewEditorImpl::parseScale(const wchar_t* scaleText, double& value) const {
    value = 0.0;
    std::wstring text(KoCvScaleText::trim(scaleText ? scaleText : L""));
    double sign = 1.0;
    const std::size_t marker = text.find(fromParentMarker().str());
    if (marker != std::wstring::npos) {
        text.erase(marker);
        // A Merrow view takes the parent's scale; any other the number before it.
        if (sourceType() == KoDbViewRep::kMerrow)
            sign = -1.0;
    }
    double read = 0.0;
    if (!KoCvScaleText::parse(text, kThreshold, read))
        return false;
    value = read * sign;
    return true;
}

bool KoCvViewEditorImpl::updateScaleRatio(const wchar_t* scaleText, double& value,
                                          KoDbObjectId& scaleId) {
    if (!mViewInfo)
        return false;
    const KoString text(scaleText ? scaleText : L"");
    const double current = mViewInfo->scale();
    // A view without a usable scale of its own keeps the ratio it had.
    const auto takeRatio = [&] {
        if (current != 0.0 && std::isfinite(current))
            mScaleRatio = value / current;
    };
    for (int i = 0; i < mScaleList.length(); ++i) {
        if (mScaleList.names()[i] == text) {
            mScaleList.getScale(i, scaleId, value);
            takeRatio();
            return true;
        }
    }
    if (!parseScale(text.kwsz(), value))
        return false;
    scaleId = KoDbObjectId::kNull;
    takeRatio();
    return true;
}

/*
 * Holds the list as three arrays, of names, ids and values, that share one index, with mFromParent
 * marking the entry that stands for the parent's scale. init rebuilds all of them together, and
 * the lookups then work on that copy without opening the drawing again.
 */
#include "velmirobj/KoCvScaleList.h"

#include "kodb/KoDbAnnotationScale.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbScaleList.h"

#include <cmath>

namespace {
constexpr double kFromParentValue = -1.0;
}

void KoCvScaleList::clear() {
    mNames.removeAll();
    mIds.removeAll();
    mValues.removeAll();
    mFromParent = -1;
}

void KoCvScaleList::init(KoDbDatabase* database, const KoDbViewRepInfo* baseInfo,
                         const wchar_t* text) {
    clear();
    if (baseInfo) {
        mFromParent = mNames.append(KoString(text));
        mIds.append(KoDbObjectId::kNull);
        mValues.append(kFromParentValue);
    }
    KoDbObjectIdArray ids;
    if (database == nullptr || KoDbScaleList::scaleIds(database, ids) != Vorn::eOk)
        return;
    for (int i = 0; i < ids.length(); ++i) {
        KoDbObjectPointer<KoDbAnnotationScale> scale(ids[i], KoDbOpenMode::kForRead);
        // A scale that does not open is skipped in all three arrays alike, so they stay in step
        // but may be shorter than ids.
        if (scale.openStatus() != Vorn::eOk)
            continue;
        mNames.append(KoString(scale->name()));
        mIds.append(ids[i]);
        mValues.append(scale->scale());
    }
}

bool KoCvScaleList::getScale(int index, KoDbObjectId& scaleId, double& value) const {
    if (index < 0 || index >= mNames.length())
        return false;
    scaleId = mIds[index];
    value = mValues[index];
    return true;
}

int KoCvScaleList::findScaleIdx(const KoDbObjectId& scaleId) const {
    if (scaleId.isNull())
        return -1;
    for (int i = 0; i < mIds.length(); ++i)
        if (i != mFromParent && mIds[i] == scaleId)
            return i;
    return -1;
}

int KoCvScaleList::findClosestScaleIdx(double value) const {
    if (!std::isfinite(value) || value <= 0.0)
        return -1;
    int closest = -1;
    double closestDistance = 0.0;
    for (int i = 0; i < mValues.length(); ++i) {
        // Written as a negation so that a NaN value is skipped too.
        if (i == mFromParent || !(mValues[i] > 0.0))
            continue;
        // The logarithm compares by ratio: for 0.5, the scales 0.25 and 1.0 are both a factor of 2
        // away, so they tie and 0.25, the smaller, is taken. A plain difference would favour 0.25
        // outright.
        const double distance = std::fabs(std::log(mValues[i] / value));
        if (closest == -1 || distance < closestDistance ||
            (distance == closestDistance && mValues[i] < mValues[closest])) {
            closest = i;
            closestDistance = distance;
        }
    }
    return closest;
}

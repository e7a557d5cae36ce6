#pragma once
// The scales a view may take, as the ribbon lists them: the annotation scales
// of a drawing (KoDbScaleList) in its order, each with its id and value, and
// for a view with a parent one entry more, first, that takes the parent's
// scale: its name is the text given to init, its id null and its value -1
// (a negative scale asks for the parent's).

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"

class KoDbDatabase;
class KoDbViewRepInfo;

class KoCvScaleList {
public:
    // The drawing's scales, plus the from-parent entry named text (empty for
    // null) when a base view is given. A null database gives an empty list
    // (with the from-parent entry when asked for).
    void init(KoDbDatabase* database, const KoDbViewRepInfo* baseInfo, const wchar_t* text);
    // The entry's id and value; false, with both left as they were, for an
    // index outside the list.
    bool getScale(int index, KoDbObjectId& scaleId, double& value) const;
    // -1 without a from-parent entry.
    int fromParentIdx() const { return mFromParent; }
    // The first drawing scale with the id; -1 for none and for null.
    int findScaleIdx(const KoDbObjectId& scaleId) const;
    // The drawing scale nearest the value by ratio (the smaller of two at the
    // same ratio); -1 without drawing scales, or for a value that is not a
    // finite number above 0. The from-parent entry is never answered.
    int findClosestScaleIdx(double value) const;
    // Display names, in list order.
    const KoArray<KoString>& names() const { return mNames; }
    int length() const { return mNames.length(); }
    void clear();

private:
    KoArray<KoString> mNames;
    KoArray<KoDbObjectId> mIds;
    KoArray<double> mValues;
    int mFromParent = -1;
};

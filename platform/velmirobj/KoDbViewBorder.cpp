/*
 * Keeps a view border's rectangle and its links to the view rep and viewport. The centre is worked
 * out from the two corners on request, and both setters write through change.
 */
#include "velmirobj/KoDbViewBorder.h"

#include "kodb/KoDbDwgFile.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbViewBorder, L"KoDbEntity")

namespace {
// Constructed during static initialisation, it pairs the class name with the function that creates
// a border.
const KoDbDwgFile::FiledClass kFiled(L"KoDbViewBorder", kodbCreateFiled<KoDbViewBorder>);
} // namespace

// The midpoint on each axis: corners (0, 0, 0) and (10, 4, 0) give (5, 2, 0).
KoGePoint3d KoDbViewBorder::centerPoint3d(bool) const {
    return {(mState.lower.x + mState.upper.x) / 2.0, (mState.lower.y + mState.upper.y) / 2.0,
            (mState.lower.z + mState.upper.z) / 2.0};
}

KoGePoint2d KoDbViewBorder::centerPoint(bool paperSpace) const {
    const KoGePoint3d centre = centerPoint3d(paperSpace);
    return KoGePoint2d(centre.x, centre.y);
}

void KoDbViewBorder::getSize(KoGePoint3d& lower, KoGePoint3d& upper) const {
    lower = mState.lower;
    upper = mState.upper;
}

// Keeps the rule isValid tests, on x and y only. Equal corners pass, so a border of no width or
// height is allowed.
Vorn::ErrorStatus KoDbViewBorder::setCorners(const KoGePoint3d& lower, const KoGePoint3d& upper) {
    if (lower.x > upper.x || lower.y > upper.y)
        return Vorn::eRefused;
    return change([&](KoDbViewBorderState& s) {
        s.lower = lower;
        s.upper = upper;
    });
}

// Only the handles are kept, so both ids should belong to the border's own drawing.
Vorn::ErrorStatus KoDbViewBorder::setLinks(const KoDbObjectId& viewRepId,
                                           const KoDbObjectId& viewportId) {
    return change([&](KoDbViewBorderState& s) {
        s.viewRep = viewRepId.handle();
        s.viewport = viewportId.handle();
    });
}

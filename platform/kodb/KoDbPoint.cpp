/*
 * Keeps one position, which must be finite before it may replace the stored one through a setter,
 * a transform or a filer. Its extents are a box of zero size at that position. The filed fields
 * are the position, then the visibility as a 16-bit number.
 */
#include "kodb/KoDbPoint.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbSketchGeometry.h"
#include "koge/KoGeMatrix3d.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbPoint, L"KoDbEntity")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbPoint",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbPoint); });
} // namespace

Vorn::ErrorStatus KoDbPoint::setPosition(const KoGePoint3d& position) {
    if (!kodbgeometry::isFinite(position))
        return Vorn::eRefused;
    // Outside a database (a jig's point) nothing is recorded for undo.
    if (database() == nullptr) {
        // Assigned directly, because modify would refuse an object that is not open for write.
        mPosition = position;
        return Vorn::eOk;
    }
    return modify([&] { mPosition = position; });
}

Vorn::ErrorStatus KoDbPoint::transformBy(const KoGeMatrix3d& matrix) {
    // A copy is transformed, so a refused result leaves the position unchanged.
    KoGePoint3d moved = mPosition;
    moved.transformBy(matrix);
    return setPosition(moved);
}

bool KoDbPoint::bounds(KoDbExtents& extents) const {
    extents.set(mPosition, mPosition);
    return true;
}

void KoDbPoint::dwgOutFields(KoDbDwgFiler& filer) const {
    kodbgeometry::writePoint(filer, mPosition);
    filer.writeInt16(static_cast<std::int16_t>(visibility()));
}

Vorn::ErrorStatus KoDbPoint::dwgInFields(KoDbDwgFiler& filer) {
    const KoGePoint3d position = kodbgeometry::readPoint(filer);
    const std::int16_t visible = filer.readInt16();
    // The number must match one of the two visibility values before the cast; otherwise the read
    // fails with no field changed.
    if (filer.status() != KoDbDwgFiler::eOk || !kodbgeometry::isFinite(position) ||
        (visible != kVisible && visible != kInvisible))
        return Vorn::eOpenFailed;
    mPosition = position;
    setVisibility(static_cast<Visibility>(visible));
    return Vorn::eOk;
}

/*
 * Keeps a circle as centre, unit normal and radius, and files them with the curve's tags. New
 * geometry, from set, transformBy or a file, must pass isValid before it is stored. Storing the
 * normal at unit length is what lets transformBy read the scale factor from the length of a
 * transformed radius.
 */
#include "kodb/KoDbCircle.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbSketchGeometry.h"
#include "koge/KoGeMatrix3d.h"
#include "kout/KoRxClass.h"

#include <algorithm>
#include <cmath>

KORX_DEFINE_BUILTIN_CLASS(KoDbCircle, L"KoDbCurve")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbCircle",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbCircle); });

bool isValid(const KoGePoint3d& center, const KoGeVector3d& normal, double radius) {
    return kodbgeometry::isFinite(center) && kodbgeometry::isFinite(normal) &&
           !normal.isZeroLength() && std::isfinite(radius) && radius > 0.0;
}
} // namespace

Vorn::ErrorStatus KoDbCircle::set(const KoGePoint3d& center, const KoGeVector3d& normal,
                                  double radius) {
    if (!isValid(center, normal, radius))
        return Vorn::eRefused;
    // The normal may come in at any length except zero and is normalised here.
    return modify([&] {
        mCenter = center;
        mNormal = normal.normal();
        mRadius = radius;
    });
}

// The images of two perpendicular radii must stay perpendicular and of one
// length, or the circle would become an ellipse.
Vorn::ErrorStatus KoDbCircle::transformBy(const KoGeMatrix3d& matrix) {
    // Any direction perpendicular to the normal will do. The cross product with X vanishes when
    // the normal lies along X, so Y is used then.
    KoGeVector3d u = mNormal.crossProduct(KoGeVector3d::kXAxis);
    if (u.isZeroLength())
        u = mNormal.crossProduct(KoGeVector3d::kYAxis);
    u.normalize();
    // Both the normal and u have length one and are perpendicular, so v has length one as well.
    KoGeVector3d v = mNormal.crossProduct(u);
    KoGeVector3d n = mNormal;
    u.transformBy(matrix);
    v.transformBy(matrix);
    n.transformBy(matrix);
    const double length = u.length();
    // The tolerance grows with lengths above one, so large scalings are not refused for rounding.
    const double tolerance = 1e-9 * std::max(1.0, length);
    // With the normal along Z, doubling x alone gives lengths 1 and 2 and is refused. Doubling all
    // axes gives 2 and 2, and a radius of 3 becomes 6.
    if (std::fabs(v.length() - length) > tolerance || std::fabs(u.dotProduct(v)) > tolerance ||
        n.isZeroLength())
        return Vorn::eRefused;
    KoGePoint3d center = mCenter;
    center.transformBy(matrix);
    // If the matrix shrinks both radii to nothing, the checks above pass, but set refuses the zero
    // radius.
    return set(center, n, mRadius * length);
}

void KoDbCircle::dwgOutFields(KoDbDwgFiler& filer) const {
    kodbgeometry::writePoint(filer, mCenter);
    filer.writeXYZ({mNormal.x, mNormal.y, mNormal.z});
    filer.writeDouble(mRadius);
    writeTags(filer);
}

Vorn::ErrorStatus KoDbCircle::dwgInFields(KoDbDwgFiler& filer) {
    const KoGePoint3d center = kodbgeometry::readPoint(filer);
    const KoDbXYZ n = filer.readXYZ();
    const double radius = filer.readDouble();
    // The tags are read before the status check, so a failure within them also rejects the circle.
    Tags tags = readTags(filer);
    const KoGeVector3d normal{n[0], n[1], n[2]};
    if (filer.status() != KoDbDwgFiler::eOk || !isValid(center, normal, radius))
        return Vorn::eOpenFailed;
    mCenter = center;
    mNormal = normal.normal();
    mRadius = radius;
    commitTags(std::move(tags));
    return Vorn::eOk;
}

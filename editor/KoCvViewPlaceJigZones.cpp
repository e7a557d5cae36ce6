// Zones around the parent view and where a preview sits in each.

#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "velmirobj/KoDbViewRepCamera.h"

namespace {
KoGeVector3d lookUp(const std::map<int, KoGeVector3d>& table, int zone) {
    const auto entry = table.find(zone);
    return entry == table.end() ? KoGeVector3d() : entry->second;
}
} // namespace

int KoCvViewPlaceJig::computeZone(KoGePoint3d& point) const {
    if (!mParent)
        return -1;
    KoDbExtents extents = mParent->extents;
    if (!extents.isValid() && mParent->preview)
        mParent->preview->bounds(extents);
    return computeZone(point, extents, mParent->point);
}

int KoCvViewPlaceJig::computeZone(KoGePoint3d& point, const KoDbExtents& parent,
                                  const KoGePoint3d& parentPoint) {
    const double x = point.x, y = point.y;
    const double x0 = parent.minPoint().x, y0 = parent.minPoint().y;
    const double x1 = parent.maxPoint().x, y1 = parent.maxPoint().y;
    const auto right = [&] { return point.y = parentPoint.y, 1; };
    const auto top = [&] { return point.x = parentPoint.x, 3; };
    const auto left = [&] { return point.y = parentPoint.y, 5; };
    const auto bottom = [&] { return point.x = parentPoint.x, 7; };
    if (x > x1)
        return y > y1 ? 2 : y < y0 ? 8 : right();
    if (x < x0)
        return y > y1 ? 4 : y < y0 ? 6 : left();
    if (y > y1)
        return top();
    if (y < y0)
        return bottom();
    // Inside: the diagonals of the extents divide it into four.
    const double k = (y1 - y0) / (x1 - x0);
    const double dx = x - (x0 + x1) * 0.5;
    const double dy = y - (y0 + y1) * 0.5;
    if (dx == 0.0 && dy == 0.0)
        return 0;
    if (dy > dx * k)
        return dy > -dx * k ? top() : left();
    return dy > -dx * k ? right() : bottom();
}

KoGeVector3d KoCvViewPlaceJig::alignmentDirection(int zone) {
    switch (zone) {
    case 1:
    case 5:
        return {1.0, 0.0, 0.0};
    case 3:
    case 7:
        return {0.0, 1.0, 0.0};
    case 2:
    case 6:
        return {1.0, 1.0, 0.0};
    default:
        return {-1.0, 1.0, 0.0};
    }
}

KoGeVector3d KoCvViewPlaceJig::zoneOffset(int zone, bool image) const {
    const KoGeVector3d alignment = lookUp(mAlignmentOffsets, zone);
    if (image)
        return lookUp(mImageCentreOffsets, zone) - alignment;
    return -(alignment + lookUp(mReferenceOffsets, zone));
}

void KoCvViewPlaceJig::setZoneOffsets(int zone, const KoGePoint3d& c, const KoGeVector3d& d,
                                      const KoDbExtents& image, double s,
                                      const KoDbViewRepCamera& camera, const KoGePoint3d& r) {
    // The point of the line c + t d closest to the origin.
    const double length2 = d.x * d.x + d.y * d.y;
    const double t = length2 > 0.0 ? -(c.x * d.x + c.y * d.y) / length2 : 0.0;
    mAlignmentOffsets[zone] = KoGeVector3d(c.x + t * d.x, c.y + t * d.y, 0.0);

    const KoGePoint3d& lo = image.minPoint();
    const KoGePoint3d& hi = image.maxPoint();
    mImageCentreOffsets[zone] = KoGeVector3d(s * (lo.x + hi.x) * 0.5, s * (lo.y + hi.y) * 0.5, 0.0);

    const KoGeVector3d z = (camera.eye() - camera.target()).normal();
    const KoGeVector3d x = camera.upVector().crossProduct(z).normal();
    const KoGeVector3d y = z.crossProduct(x).normal();
    const KoGeVector3d w = camera.target() - r;
    mReferenceOffsets[zone] = KoGeVector3d(w.dotProduct(x) * s, w.dotProduct(y) * s, 0.0);
}

// Zones around the parent view and where a preview sits in each.

#include "editor/KoCvViewPlaceJig.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvViewPreview.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <set>

namespace {
// Uses find() so that asking for an unknown zone adds no entry; such a zone simply has no offset.
KoGeVector3d lookUp(const std::map<int, KoGeVector3d>& table, int zone) {
    const auto entry = table.find(zone);
    return entry == table.end() ? KoGeVector3d() : entry->second;
}
} // namespace

// Falls back to the bounds of the parent's preview when its stored extents are not valid. Without
// a parent the answer is -1, which differs from 0, the exact centre.
int KoCvViewPlaceJig::computeZone(KoGePoint3d& point) const {
    if (!mParent)
        return -1;
    KoDbExtents extents = mParent->extents;
    if (!extents.isValid() && mParent->preview)
        mParent->preview->bounds(extents);
    return computeZone(point, extents, mParent->point);
}

// Zones run anticlockwise from 1 on the right: 3 is above, 5 left, 7 below, and the even numbers
// are the corners between them. In a side zone the point is also moved level with, or in line
// with, the parent's point; corners leave it alone.
int KoCvViewPlaceJig::computeZone(KoGePoint3d& point, const KoDbExtents& parent,
                                  const KoGePoint3d& parentPoint) {
    const double x = point.x, y = point.y;
    const double x0 = parent.minPoint().x, y0 = parent.minPoint().y;
    const double x1 = parent.maxPoint().x, y1 = parent.maxPoint().y;
    // The comma expression first aligns the point and then yields the zone number, so returning
    // the lambda's result does both.
    const auto right = [&] { return point.y = parentPoint.y, 1; };
    const auto top = [&] { return point.x = parentPoint.x, 3; };
    const auto left = [&] { return point.y = parentPoint.y, 5; };
    const auto bottom = [&] { return point.x = parentPoint.x, 7; };
    // The comparisons are strict, so a point exactly on the border counts as inside.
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
    // Two tests against the diagonals pick the quarter. For extents (0,0) to (20,10) k is 0.5; the
    // point (14,6) has dx 4 and dy 1, which is not above 2 but is above -2, so it falls to the
    // right.
    if (dy > dx * k)
        return dy > -dx * k ? top() : left();
    return dy > -dx * k ? right() : bottom();
}

// Opposite zones share a direction because a line has no sense. The diagonal vectors are not of
// unit length, which setAlignmentOffsets() allows for.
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

// With image set, the result leads from the dragged point to the picture's centre; otherwise to
// the point recorded for the view. With alignment (0,2), image centre (5,3) and reference (1,1)
// these are (5,1) and (-1,-3).
KoGeVector3d KoCvViewPlaceJig::zoneOffset(int zone, bool image) const {
    const KoGeVector3d alignment = lookUp(mAlignmentOffsets, zone);
    if (image)
        return lookUp(mImageCentreOffsets, zone) - alignment;
    return -(alignment + lookUp(mReferenceOffsets, zone));
}

// Fills all three tables for a zone from values the caller already has, without opening the parent
// view.
void KoCvViewPlaceJig::setZoneOffsets(int zone, const KoGePoint3d& c, const KoGeVector3d& d,
                                      const KoDbExtents& image, double s,
                                      const KoDbViewRepCamera& camera, const KoGePoint3d& r) {
    setAlignmentOffsets(zone, c, d, image, s);
    setReferenceOffset(zone, camera, r, s);
}

void KoCvViewPlaceJig::setAlignmentOffsets(int zone, const KoGePoint3d& c, const KoGeVector3d& d,
                                           const KoDbExtents& image, double s) {
    // The point of the line c + t d closest to the origin.
    const double length2 = d.x * d.x + d.y * d.y;
    // Dividing by the squared length makes any non-zero d usable: c = (4,0) and d = (1,1) give t =
    // -2 and the point (2,-2). A zero direction gives t = 0 and so c itself.
    const double t = length2 > 0.0 ? -(c.x * d.x + c.y * d.y) / length2 : 0.0;
    mAlignmentOffsets[zone] = KoGeVector3d(c.x + t * d.x, c.y + t * d.y, 0.0);

    const KoGePoint3d& lo = image.minPoint();
    const KoGePoint3d& hi = image.maxPoint();
    // The image extents are unscaled, so the midpoint is multiplied by s: (0,0) to (10,4) at 0.5
    // gives (2.5,1).
    mImageCentreOffsets[zone] = KoGeVector3d(s * (lo.x + hi.x) * 0.5, s * (lo.y + hi.y) * 0.5, 0.0);
}

// Measures the camera target from r along the camera's right and up axes. Taking y from z and x
// keeps it square to the view even if the up vector is tilted. Eye and target must differ, or z
// has no direction.
void KoCvViewPlaceJig::setReferenceOffset(int zone, const KoDbViewRepCamera& camera,
                                          const KoGePoint3d& r, double s) {
    const KoGeVector3d z = (camera.eye() - camera.target()).normal();
    const KoGeVector3d x = camera.upVector().crossProduct(z).normal();
    const KoGeVector3d y = z.crossProduct(x).normal();
    const KoGeVector3d w = camera.target() - r;
    mReferenceOffsets[zone] = KoGeVector3d(w.dotProduct(x) * s, w.dotProduct(y) * s, 0.0);
}

KoGeVector3d KoCvViewPlaceJig::zoneAlignmentDirection(int zone) const {
    if (mViewInfo == nullptr || mViewInfo->viewType() == KoDbViewRep::kProjectedView)
        return alignmentDirection(zone);
    // A section view lines up along the line it slides on beside its parent.
    const KoGeVector3d& d = mConstraintLine.direction();
    return {d.x, d.y, 0.0};
}

// Chooses the model point from which the view is measured. It reads mViewInfo untested, so the
// caller checks that first. False means the root view or its camera could not be read.
bool KoCvViewPlaceJig::zoneReference(int zone, const KoDbViewRepInfo& base,
                                     const KoDbViewRepCamera& camera,
                                     KoGePoint3d& reference) const {
    switch (mViewInfo->viewType()) {
    case KoDbViewRep::kProjectedView: {
        if (zone != 1 && zone != 3 && zone != 5 && zone != 7) {
            reference = base.viewData()->target;
            return true;
        }
        // The root of the parent chain; a chain that loops ends where it
        // comes back.
        KoDbObjectId root = base.viewRepId();
        // The start is in the set from the outset. For a chain A, B, A the walk steps to B, fails
        // to insert A again and stops with B as root.
        std::set<KoDbObjectId> seen{root};
        for (KoDbObjectId up = KoDbAssocViewRepActionBodyUtil::parentViewRepId(root);
             !up.isNull() && seen.insert(up).second;
             up = KoDbAssocViewRepActionBodyUtil::parentViewRepId(up))
            root = up;
        KoDbObjectPointer<KoDbViewRep> view(root, KoDbOpenMode::kForRead);
        KoGePoint3d eye;
        KoGeVector3d up;
        return view.openStatus() == Vorn::eOk && view->camera(eye, reference, up) == Vorn::eOk;
    }
    case KoDbViewRep::kSectionView:
        // With the camera's own target as reference, the difference in setReferenceOffset() is
        // zero and so is the reference offset.
        reference = mViewInfo->viewJustification() == kobk::ViewEnums::EViewJustification(1)
                        ? base.target()
                        : camera.target();
        return true;
    default:
        reference = KoGePoint3d::kOrigin;
        return true;
    }
}

// Derives a zone's offsets from the parent view in the database. The early returns, up to the
// coincident eye and target, leave the tables as they were.
void KoCvViewPlaceJig::computeZoneOffsets(int zone, const KoDbViewRepCamera& camera,
                                          const KoDbExtents& imageExtents,
                                          const KoGePoint3d* given) {
    const KoDbViewRepInfo* base = mJigOwner ? mJigOwner->baseViewInfo() : nullptr;
    if (base == nullptr || mViewInfo == nullptr)
        return;
    const double f = unitFactor();
    KoGePoint3d c;
    {
        KoDbObjectPointer<KoDbViewRep> parent(base->viewRepId(), KoDbOpenMode::kForRead);
        if (parent.openStatus() != Vorn::eOk)
            return;
        c = parent->impViewRep()->center();
    }
    // The parent's centre goes from paper to model space, into the new camera's view space and
    // back to paper at the base scale. Each step takes the previous one's result, so the order is
    // fixed.
    c.transformBy(KoDbViewRepUtil::paperSpaceToViewModelSpaceXform(base->viewRepId()));
    const KoGePoint3d eye = KoGePoint3d::kOrigin + camera.eye().asVector() * f;
    const KoGePoint3d target = KoGePoint3d::kOrigin + camera.target().asVector() * f;
    if ((eye - target).isZeroLength())
        return;
    c.transformBy(KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(eye, target, camera.upVector()));
    c.transformBy(
        KoDbViewRepUtil::viewSpaceToPaperSpaceXform(KoGePoint3d::kOrigin, 0.0, base->scale()));

    const double s = base->scale() * f;
    // Stored before the reference is looked up, so if that fails the zone has new alignment
    // offsets and keeps its earlier reference offset, or none.
    setAlignmentOffsets(zone, c, zoneAlignmentDirection(zone), imageExtents, s);
    KoGePoint3d reference;
    if (given != nullptr)
        reference = *given;
    else if (!zoneReference(zone, *base, camera, reference))
        return;
    setReferenceOffset(zone, camera, reference, s);
}

void KoCvViewPlaceJig::computeMerrowZoneOffsets(int zone, const KoDbViewRepCamera& camera,
                                                const KoDbExtents& imageExtents) {
    const KoGePoint3d& lo = imageExtents.minPoint();
    const KoGePoint3d& hi = imageExtents.maxPoint();
    const double ex = (lo.x + hi.x) * 0.5, ey = (lo.y + hi.y) * 0.5;
    const KoGeVector3d z = (camera.eye() - camera.target()).normal();
    const KoGeVector3d x = camera.upVector().crossProduct(z).normal();
    const KoGeVector3d u = camera.upVector().normal();
    const double f = unitFactor();
    // computeZoneOffsets() multiplies the camera by the same factor, so it is divided out here
    // first: with a factor of 25, a coordinate of 50 goes in as 2 and is 50 again there.
    const KoDbViewRepCamera divided(KoGePoint3d::kOrigin + camera.eye().asVector() * (1.0 / f),
                                    KoGePoint3d::kOrigin + camera.target().asVector() * (1.0 / f),
                                    camera.upVector());
    // The model point at the image's centre.
    const KoGePoint3d r = divided.target() + x * ex + u * ey;
    // Passing r skips zoneReference(). When the up vector is square to the view, the reference
    // offset becomes the negated image centre offset, so both forms of zoneOffset() agree and the
    // view is recorded at the picture's centre.
    computeZoneOffsets(zone, divided, imageExtents, &r);
}

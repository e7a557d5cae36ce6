/*
 * Writes and reads geometry objects as the library's own fields. Points and vectors pass through
 * out and in; a curve gets its kind in front, which picks the concrete class on both sides. Errors
 * stay in the cursor.
 */
#include "server/kobk/GeometryRecords.h"

#include "server/kobk/GeometryFields.h"

#include <utility>

namespace kobk {

namespace {

// The result of writeFields can be dropped because that function fails the cursor itself.
template <class Geometry>
ByteCursor& out(ByteCursor& cursor, const Geometry& geometry) {
    writeFields(cursor, geometry);
    return cursor;
}

template <class Geometry>
ByteCursor& in(ByteCursor& cursor, Geometry& geometry) {
    readFields(cursor, geometry);
    return cursor;
}

// The cast is unchecked: Curve must be the class that curve.type() names, which the switch in
// writeCurve selects.
template <class Curve>
ByteCursor& outCurve(ByteCursor& cursor, const KoGeCurve3d& curve) {
    return out(cursor, static_cast<const Curve&>(curve));
}

// Read on the stack, then moved into the new curve: a curve made with
// make_unique would be zero-filled first, only to be overwritten.
template <class Curve>
ByteCursor& inCurve(ByteCursor& cursor, KoGeCurve3d*& destination) {
    Curve curve;
    // The curve is allocated only after its fields were read, so a failed read leaves destination
    // unchanged and nothing to free. On success the old pointer is replaced, not deleted.
    if (readFields(cursor, curve))
        destination = new Curve(std::move(curve));
    return cursor;
}

} // namespace

ByteCursor& writePoint(ByteCursor& cursor, const KoGePoint3d& point) {
    return out(cursor, point);
}

ByteCursor& writePoint2d(ByteCursor& cursor, const KoGePoint2d& point) {
    return out(cursor, point);
}

ByteCursor& writeVector(ByteCursor& cursor, const KoGeVector3d& vector) {
    return out(cursor, vector);
}

ByteCursor& writeCurve(ByteCursor& cursor, const KoGeCurve3d* curve) {
    if (!curve) {
        cursor.write(kNullCurveKind);
        return cursor;
    }
    const KoGe::EntityId kind = curve->type();
    // Written before the switch, so a kind without a case below leaves just these four bytes.
    cursor.write(static_cast<std::uint32_t>(kind));
    switch (kind) {
    case KoGe::kCircArc3d:
        return outCurve<KoGeCircArc3d>(cursor, *curve);
    case KoGe::kEllipArc3d:
        return outCurve<KoGeEllipArc3d>(cursor, *curve);
    case KoGe::kLine3d:
        return outCurve<KoGeLine3d>(cursor, *curve);
    case KoGe::kLineSeg3d:
        return outCurve<KoGeLineSeg3d>(cursor, *curve);
    case KoGe::kPolyline3d:
        return outCurve<KoGePolyline3d>(cursor, *curve);
    case KoGe::kNurbCurve3d:
        return outCurve<KoGeNurbCurve3d>(cursor, *curve);
    }
    return cursor;
}

ByteCursor& readPoint(ByteCursor& cursor, KoGePoint3d& point) {
    return in(cursor, point);
}

ByteCursor& readPoint2d(ByteCursor& cursor, KoGePoint2d& point) {
    return in(cursor, point);
}

ByteCursor& readVector(ByteCursor& cursor, KoGeVector3d& vector) {
    return in(cursor, vector);
}

ByteCursor& readCurve(ByteCursor& cursor, KoGeCurve3d*& curve) {
    std::uint32_t kind = 0;
    // A cut-off kind leaves curve as it was, with the cursor failed.
    if (!cursor.read(kind))
        return cursor;
    switch (kind) {
    case kNullCurveKind:
        curve = nullptr;
        return cursor;
    case KoGe::kCircArc3d:
        return inCurve<KoGeCircArc3d>(cursor, curve);
    case KoGe::kEllipArc3d:
        return inCurve<KoGeEllipArc3d>(cursor, curve);
    case KoGe::kLine3d:
        return inCurve<KoGeLine3d>(cursor, curve);
    case KoGe::kLineSeg3d:
        return inCurve<KoGeLineSeg3d>(cursor, curve);
    case KoGe::kPolyline3d:
        return inCurve<KoGePolyline3d>(cursor, curve);
    case KoGe::kNurbCurve3d:
        return inCurve<KoGeNurbCurve3d>(cursor, curve);
    // A kind that does not travel is no error: only its four bytes are consumed and curve keeps
    // its value, so it reads as no curve when the caller passed in null.
    default:
        return cursor;
    }
}

} // namespace kobk

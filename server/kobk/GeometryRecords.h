#pragma once
// Points, vectors and curves in the exchanged records: whatever the geometry
// library's field serialisation emits through a BufferFiler, nothing added.
//
// Curve record: a 32-bit entity kind, then the curve's fields for the six
// kinds that travel (11, 17, 19, 23, 40, 42). A null curve is kind 15 alone;
// any other kind travels alone and reads back as no curve.

#include "server/kobk/ByteCursor.h"

struct KoGePoint2d;
struct KoGePoint3d;
struct KoGeVector3d;
class KoGeCurve3d;

namespace kobk {

inline constexpr std::uint32_t kNullCurveKind = 15;

ByteCursor& writePoint(ByteCursor& cursor, const KoGePoint3d& point);
ByteCursor& writePoint2d(ByteCursor& cursor, const KoGePoint2d& point);
ByteCursor& writeVector(ByteCursor& cursor, const KoGeVector3d& vector);
ByteCursor& writeCurve(ByteCursor& cursor, const KoGeCurve3d* curve);

ByteCursor& readPoint(ByteCursor& cursor, KoGePoint3d& point);
ByteCursor& readPoint2d(ByteCursor& cursor, KoGePoint2d& point);
ByteCursor& readVector(ByteCursor& cursor, KoGeVector3d& vector);
// Kind 15 gives null; a travelling kind gives a new curve that the caller owns,
// but only when all its fields were read; otherwise the pointer keeps its value.
ByteCursor& readCurve(ByteCursor& cursor, KoGeCurve3d*& curve);

} // namespace kobk

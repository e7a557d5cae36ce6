#pragma once
// Field serialisation of points, vectors and curves through a KoGeFiler.
//
// outFields writes only through the filer's operations; inFields reads the
// same fields back and changes the object only when every field was read and
// the fields describe a valid object. The field images for
// KoGeLibVersion::kRelease0_95 ("real" = writeDouble, "point" = writePoint3d,
// "vector" = writeVector3d, "count" = writeUInt32, "flag" = writeBool):
//
//   KoGePoint3d      point
//   KoGePoint2d      writePoint2d
//   KoGeVector3d     vector
//   KoGeCircArc3d    point centre, vector normal, vector reference direction,
//                    real radius, real start angle, real end angle
//   KoGeEllipArc3d   point centre, vector major axis, vector minor axis,
//                    real major radius, real minor radius, real start, real end
//   KoGeLine3d       point on the line, vector direction
//   KoGeLineSeg3d    point start, point end
//   KoGePolyline3d   count n, n points
//   KoGeNurbCurve3d  count degree, flag periodic, count k, k reals (knots),
//                    count n, n points (control points), count w, w reals (weights)
//
// A count never allocates more than a short list ahead of the elements read:
// beyond that a list grows only by elements actually read, and the first
// failing read ends it.

#include "koge/KoGe.h"

class KoGeFiler;
struct KoGePoint2d;
struct KoGePoint3d;
struct KoGeVector3d;
class KoGeCircArc3d;
class KoGeEllipArc3d;
class KoGeLine3d;
class KoGeLineSeg3d;
class KoGePolyline3d;
class KoGeNurbCurve3d;

class KoGeFileIO {
public:
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGePoint3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGePoint2d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGeVector3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGeCircArc3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGeEllipArc3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGeLine3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGeLineSeg3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGePolyline3d& value,
                                       KoGeLibVersion version);
    static KoGe::ErrorStatus outFields(KoGeFiler* filer, const KoGeNurbCurve3d& value,
                                       KoGeLibVersion version);

    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGePoint3d& value, KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGePoint2d& value, KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGeVector3d& value,
                                      KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGeCircArc3d& value,
                                      KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGeEllipArc3d& value,
                                      KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGeLine3d& value, KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGeLineSeg3d& value,
                                      KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGePolyline3d& value,
                                      KoGeLibVersion version);
    static KoGe::ErrorStatus inFields(KoGeFiler* filer, KoGeNurbCurve3d& value,
                                      KoGeLibVersion version);
};

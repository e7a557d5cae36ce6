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
//
// The fields are written here, in the header: a caller whose filer is of a
// known final class (a record's buffer filer) gets its operations inlined,
// so a list of points costs what its bytes cost.

#include "koge/KoGe.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeFiler.h"
#include "koge/KoGeLine3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePoint2d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGePolyline3d.h"
#include "koge/KoGeVector3d.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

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

namespace KoGeFileIODetail {

// Writes fields in order and keeps the first failure; later fields are skipped.
class FieldWriter {
public:
    explicit FieldWriter(KoGeFiler* filer)
        : mFiler(filer), mStatus(filer ? KoGe::kOk : KoGe::kInvalidInput) {}

    FieldWriter& operator<<(const KoGePoint3d& v) {
        return step([&] { return mFiler->writePoint3d(v); });
    }
    FieldWriter& operator<<(const KoGePoint2d& v) {
        return step([&] { return mFiler->writePoint2d(v); });
    }
    FieldWriter& operator<<(const KoGeVector3d& v) {
        return step([&] { return mFiler->writeVector3d(v); });
    }
    FieldWriter& operator<<(double v) {
        return step([&] { return mFiler->writeDouble(v); });
    }
    FieldWriter& operator<<(bool v) {
        return step([&] { return mFiler->writeBool(v); });
    }
    FieldWriter& count(std::uint64_t n) {
        if (n > std::numeric_limits<std::uint32_t>::max())
            return step([] { return KoGe::kInvalidInput; });
        return step([&] { return mFiler->writeUInt32(static_cast<std::uint32_t>(n)); });
    }
    template <class T>
    FieldWriter& list(const std::vector<T>& items) {
        count(items.size());
        for (const T& item : items)
            *this << item;
        return *this;
    }
    KoGe::ErrorStatus status() const { return mStatus; }

private:
    template <class Op>
    FieldWriter& step(Op op) {
        if (mStatus == KoGe::kOk)
            mStatus = op();
        return *this;
    }

    KoGeFiler* mFiler;
    KoGe::ErrorStatus mStatus;
};

// Reads fields in order into the caller's temporaries and keeps the first
// failure; after a failure nothing more is read.
class FieldReader {
public:
    explicit FieldReader(KoGeFiler* filer)
        : mFiler(filer), mStatus(filer ? KoGe::kOk : KoGe::kInvalidInput) {}

    FieldReader& operator>>(KoGePoint3d& v) {
        return step([&] { return mFiler->readPoint3d(&v); });
    }
    FieldReader& operator>>(KoGePoint2d& v) {
        return step([&] { return mFiler->readPoint2d(&v); });
    }
    FieldReader& operator>>(KoGeVector3d& v) {
        return step([&] { return mFiler->readVector3d(&v); });
    }
    FieldReader& operator>>(double& v) {
        return step([&] { return mFiler->readDouble(&v); });
    }
    FieldReader& operator>>(bool& v) {
        return step([&] { return mFiler->readBool(&v); });
    }
    FieldReader& count(std::uint32_t& n) {
        return step([&] { return mFiler->readUInt32(&n); });
    }
    // The list grows one element per successful read; the count only bounds
    // it, and makes room ahead for no more than a short list.
    template <class T>
    FieldReader& list(std::vector<T>& items) {
        std::uint32_t n = 0;
        count(n);
        if (ok())
            items.reserve(std::min(n, kRoomAhead));
        for (std::uint32_t i = 0; i < n && ok(); ++i) {
            T item{};
            *this >> item;
            if (ok())
                items.push_back(item);
        }
        return *this;
    }
    bool ok() const { return mStatus == KoGe::kOk; }
    KoGe::ErrorStatus status() const { return mStatus; }

private:
    template <class Op>
    FieldReader& step(Op op) {
        if (mStatus == KoGe::kOk)
            mStatus = op();
        return *this;
    }

    static constexpr std::uint32_t kRoomAhead = 64;

    KoGeFiler* mFiler;
    KoGe::ErrorStatus mStatus;
};

// Assigns the freshly read object only when every field arrived.
template <class T>
KoGe::ErrorStatus commit(const FieldReader& reader, T& target, T&& value) {
    if (reader.ok())
        target = std::move(value);
    return reader.status();
}

} // namespace KoGeFileIODetail

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGePoint3d& v,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer) << v).status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGePoint2d& v,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer) << v).status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGeVector3d& v,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer) << v).status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGeCircArc3d& arc,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer)
            << arc.center() << arc.normal() << arc.refVec() << arc.radius() << arc.startAngle()
            << arc.endAngle())
        .status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGeEllipArc3d& arc,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer)
            << arc.center() << arc.majorAxis() << arc.minorAxis() << arc.majorRadius()
            << arc.minorRadius() << arc.startAngle() << arc.endAngle())
        .status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGeLine3d& line,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer) << line.pointOnLine() << line.direction())
        .status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGeLineSeg3d& seg,
                                               KoGeLibVersion) {
    return (KoGeFileIODetail::FieldWriter(filer) << seg.startPoint() << seg.endPoint()).status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGePolyline3d& poly,
                                               KoGeLibVersion) {
    return KoGeFileIODetail::FieldWriter(filer).list(poly.points()).status();
}

inline KoGe::ErrorStatus KoGeFileIO::outFields(KoGeFiler* filer, const KoGeNurbCurve3d& nurb,
                                               KoGeLibVersion) {
    KoGeFileIODetail::FieldWriter writer(filer);
    writer.count(static_cast<std::uint64_t>(nurb.degree())) << nurb.isPeriodic();
    writer.list(nurb.knots()).list(nurb.controlPoints()).list(nurb.weights());
    return writer.status();
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGePoint3d& v, KoGeLibVersion) {
    KoGePoint3d read;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> read;
    return KoGeFileIODetail::commit(reader, v, std::move(read));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGePoint2d& v, KoGeLibVersion) {
    KoGePoint2d read;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> read;
    return KoGeFileIODetail::commit(reader, v, std::move(read));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGeVector3d& v, KoGeLibVersion) {
    KoGeVector3d read;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> read;
    return KoGeFileIODetail::commit(reader, v, std::move(read));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGeCircArc3d& arc,
                                              KoGeLibVersion) {
    KoGePoint3d center;
    KoGeVector3d normal, refVec;
    double radius = 0.0, start = 0.0, end = 0.0;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> center >> normal >> refVec >> radius >> start >> end;
    return KoGeFileIODetail::commit(reader, arc,
                                    KoGeCircArc3d(center, normal, refVec, radius, start, end));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGeEllipArc3d& arc,
                                              KoGeLibVersion) {
    KoGePoint3d center;
    KoGeVector3d major, minor;
    double majorRadius = 0.0, minorRadius = 0.0, start = 0.0, end = 0.0;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> center >> major >> minor >> majorRadius >> minorRadius >> start >> end;
    return KoGeFileIODetail::commit(
        reader, arc, KoGeEllipArc3d(center, major, minor, majorRadius, minorRadius, start, end));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGeLine3d& line, KoGeLibVersion) {
    KoGePoint3d point;
    KoGeVector3d direction;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> point >> direction;
    return KoGeFileIODetail::commit(reader, line, KoGeLine3d(point, direction));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGeLineSeg3d& seg,
                                              KoGeLibVersion) {
    KoGePoint3d start, end;
    KoGeFileIODetail::FieldReader reader(filer);
    reader >> start >> end;
    return KoGeFileIODetail::commit(reader, seg, KoGeLineSeg3d(start, end));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGePolyline3d& poly,
                                              KoGeLibVersion) {
    std::vector<KoGePoint3d> points;
    KoGeFileIODetail::FieldReader reader(filer);
    reader.list(points);
    return KoGeFileIODetail::commit(reader, poly, KoGePolyline3d(std::move(points)));
}

inline KoGe::ErrorStatus KoGeFileIO::inFields(KoGeFiler* filer, KoGeNurbCurve3d& nurb,
                                              KoGeLibVersion) {
    std::uint32_t degree = 0;
    bool periodic = false;
    std::vector<double> knots, weights;
    std::vector<KoGePoint3d> controlPoints;
    KoGeFileIODetail::FieldReader reader(filer);
    reader.count(degree) >> periodic;
    reader.list(knots).list(controlPoints).list(weights);
    if (!reader.ok())
        return reader.status();
    if (degree > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return KoGe::kInvalidInput;
    KoGeNurbCurve3d read(static_cast<int>(degree), std::move(knots), std::move(controlPoints),
                         std::move(weights), periodic);
    if (!read.isValid())
        return KoGe::kInvalidInput;
    nurb = std::move(read);
    return KoGe::kOk;
}

/*
 * Stores a curve as a tag followed by its fields and restores it from the same layout. Both
 * directions switch on the kind to pick a concrete class for the templates writeAs and readAs,
 * which leave the fields to KoGeFileIO. A kind added to one switch must be added to the other, or
 * its records cannot be read back.
 */
#include "geomentobj/KoCurveRecord.h"

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeFileIO.h"
#include "koge/KoGeLine3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"

namespace {

// Shared by writing and reading so that both use the same field layout.
constexpr KoGeLibVersion kVersion = KoGeLibVersion::kRelease0_95;

// The cast is unchecked, so Curve must match curve.type(), as the switch in write ensures. If the
// fields fail, the tag has already been written.
template <class Curve>
KoGe::ErrorStatus writeAs(KoByteFiler& filer, const KoGeCurve3d& curve) {
    const KoGe::ErrorStatus status = filer.writeUInt32(static_cast<std::uint32_t>(Curve::kKind));
    if (status != KoGe::kOk)
        return status;
    return KoGeFileIO::outFields(&filer, static_cast<const Curve&>(curve), kVersion);
}

// Fills a fresh object and hands it over only on success, so a half-read curve never reaches the
// caller.
template <class Curve>
KoGe::ErrorStatus readAs(KoByteFiler& filer, std::unique_ptr<KoGeCurve3d>& curve) {
    auto read = std::make_unique<Curve>();
    const KoGe::ErrorStatus status = KoGeFileIO::inFields(&filer, *read, kVersion);
    if (status == KoGe::kOk)
        curve = std::move(read);
    return status;
}

} // namespace

KoGe::ErrorStatus KoCurveRecord::write(KoByteFiler& filer, const KoGeCurve3d& curve) {
    switch (curve.type()) {
    case KoGe::kCircArc3d:
        return writeAs<KoGeCircArc3d>(filer, curve);
    case KoGe::kEllipArc3d:
        return writeAs<KoGeEllipArc3d>(filer, curve);
    case KoGe::kLine3d:
        return writeAs<KoGeLine3d>(filer, curve);
    case KoGe::kLineSeg3d:
        return writeAs<KoGeLineSeg3d>(filer, curve);
    case KoGe::kPolyline3d:
        return writeAs<KoGePolyline3d>(filer, curve);
    case KoGe::kNurbCurve3d:
        return writeAs<KoGeNurbCurve3d>(filer, curve);
    }
    // An unsupported kind is refused before anything is written to the filer.
    return KoGe::kInvalidInput;
}

KoGe::ErrorStatus KoCurveRecord::read(KoByteFiler& filer, std::unique_ptr<KoGeCurve3d>& curve) {
    std::uint32_t kind = 0;
    const KoGe::ErrorStatus status = filer.readUInt32(&kind);
    if (status != KoGe::kOk)
        return status;
    switch (kind) {
    case KoGe::kCircArc3d:
        return readAs<KoGeCircArc3d>(filer, curve);
    case KoGe::kEllipArc3d:
        return readAs<KoGeEllipArc3d>(filer, curve);
    case KoGe::kLine3d:
        return readAs<KoGeLine3d>(filer, curve);
    case KoGe::kLineSeg3d:
        return readAs<KoGeLineSeg3d>(filer, curve);
    case KoGe::kPolyline3d:
        return readAs<KoGePolyline3d>(filer, curve);
    case KoGe::kNurbCurve3d:
        return readAs<KoGeNurbCurve3d>(filer, curve);
    default:
        return KoGe::kInvalidInput;
    }
}

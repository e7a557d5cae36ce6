#pragma once
// A curve as a record: u32 entity kind, then the kind's fields through
// KoGeFileIO (version kRelease0_95). Kinds: circular arc 11, elliptical arc
// 17, line 19, line segment 23, polyline 40, NURBS curve 42.

#include "geomentobj/KoByteFiler.h"
#include "koge/KoGeCurve3d.h"

#include <memory>

class KoCurveRecord {
public:
    static KoGe::ErrorStatus write(KoByteFiler& filer, const KoGeCurve3d& curve);
    // A new curve on success; 'curve' is left alone on any failure, and an
    // unknown kind is kInvalidInput.
    static KoGe::ErrorStatus read(KoByteFiler& filer, std::unique_ptr<KoGeCurve3d>& curve);
    // The fewest bytes any record takes (a kind and an empty polyline).
    static constexpr std::size_t kMinimumBytes = 8;
};

#pragma once
// An axis-aligned box given by its minimum and maximum corners.

#include "koge/KoGePoint3d.h"
#include "kout/VornStatus.h"

class KoDbExtents {
public:
    KoDbExtents() = default;

    const KoGePoint3d& minPoint() const { return mMin; }
    const KoGePoint3d& maxPoint() const { return mMax; }
    // eRefused, and the box unchanged, when min exceeds max on any axis.
    Vorn::ErrorStatus set(const KoGePoint3d& min, const KoGePoint3d& max);

private:
    KoGePoint3d mMin;
    KoGePoint3d mMax;
};

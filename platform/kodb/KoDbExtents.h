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
    // An empty box: every minimum above every maximum, so that the first
    // point added is the whole box.
    void reset();
    // Grows the box to hold the point.
    void addPoint(const KoGePoint3d& point);
    void addExt(const KoDbExtents& other);
    // No axis has its maximum below its minimum.
    bool isValid() const;

private:
    KoGePoint3d mMin;
    KoGePoint3d mMax;
};

/*
 * Keeps a segment as an ordered start and end. The length is computed on each call, so nothing
 * needs refreshing after a change.
 */
#pragma once
// A line segment between two points.

#include "koge/KoGeCurve3d.h"

class KoGeLineSeg3d : public KoGeCurve3dOf<KoGeLineSeg3d, KoGe::kLineSeg3d> {
public:
    KoGeLineSeg3d() = default;
    KoGeLineSeg3d(const KoGePoint3d& start, const KoGePoint3d& end) : mStart(start), mEnd(end) {}

    KoGeLineSeg3d& set(const KoGePoint3d& start, const KoGePoint3d& end);
    const KoGePoint3d& startPoint() const { return mStart; }
    const KoGePoint3d& endPoint() const { return mEnd; }
    double length() const { return mStart.distanceTo(mEnd); }

    KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) override;
    // Order counts: a segment is not equal to its reverse unless both ends coincide.
    bool operator==(const KoGeLineSeg3d& other) const {
        return mStart == other.mStart && mEnd == other.mEnd;
    }

private:
    KoGePoint3d mStart;
    // Gives a default segment length 1 along x.
    KoGePoint3d mEnd{1.0, 0.0, 0.0};
};

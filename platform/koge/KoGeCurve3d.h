#pragma once
// Base of the 3-D curve classes. Curves are handed around by pointer; whoever
// receives a new curve (copy, a record reader) owns it and deletes it.

#include "koge/KoGe.h"
#include "koge/KoGePoint3d.h"

class KoGeMatrix3d;

class KoGeCurve3d {
public:
    virtual ~KoGeCurve3d() = default;

    virtual KoGe::EntityId type() const = 0;
    // A new curve of the same kind and fields, owned by the caller.
    virtual KoGeCurve3d* copy() const = 0;
    virtual KoGeCurve3d& transformBy(const KoGeMatrix3d& matrix) = 0;
    KoGeCurve3d& scaleBy(double factor, const KoGePoint3d& about = KoGePoint3d::kOrigin);

protected:
    KoGeCurve3d() = default;
    KoGeCurve3d(const KoGeCurve3d&) = default;
    KoGeCurve3d& operator=(const KoGeCurve3d&) = default;
};

// Gives a curve class its kind and its copy.
template <class Curve, KoGe::EntityId Kind>
class KoGeCurve3dOf : public KoGeCurve3d {
public:
    static constexpr KoGe::EntityId kKind = Kind;
    KoGe::EntityId type() const override { return Kind; }
    KoGeCurve3d* copy() const override { return new Curve(static_cast<const Curve&>(*this)); }
};

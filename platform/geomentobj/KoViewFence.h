#pragma once
// A fence in view space (x, y), such as a detail view's boundary: a circle or
// an axis-aligned rectangle.

#include "koge/KoGePoint2d.h"

#include <cstdint>

struct KoViewFence {
    enum class Shape : std::uint8_t { kCircle, kRectangle };

    static KoViewFence circle(const KoGePoint2d& center, double radius) {
        return {Shape::kCircle, center, radius, {}, {}};
    }
    // Any two opposite corners.
    static KoViewFence rectangle(const KoGePoint2d& corner, const KoGePoint2d& opposite);

    // A positive, finite radius; a rectangle wider and taller than nothing.
    bool isValid() const;
    // Inside or on the boundary.
    bool contains(double x, double y) const;

    Shape shape = Shape::kCircle;
    KoGePoint2d center;
    double radius = 0.0;
    KoGePoint2d minimum;
    KoGePoint2d maximum;
};

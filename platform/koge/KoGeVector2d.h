#pragma once
// A 2-D vector; only carried through the field serialisation.

struct KoGeVector2d {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const KoGeVector2d&) const = default;
};

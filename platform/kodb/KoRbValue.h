/*
 * Holds one value together with a tag that tells which field carries it. Each factory sets the tag
 * and the matching field and leaves the other fields at their defaults, so two values made the
 * same way from equal input compare equal.
 */
#pragma once
// A typed value record of the host (system variables and similar).

#include <array>
#include <cstdint>
#include <string>

enum KoRbType : std::int16_t {
    kRbNone = 0,
    kRbReal = 5001,
    kRbShort = 5003,
    kRbString = 5005,
    kRbPoint3d = 5009,
    kRbLong = 5010,
};

struct KoRbValue {
    KoRbType type = kRbNone;
    std::int16_t shortValue = 0;
    std::int32_t longValue = 0;
    double realValue = 0.0;
    std::array<double, 3> point{};
    std::wstring text;

    static KoRbValue ofShort(std::int16_t value) {
        KoRbValue v;
        v.type = kRbShort;
        v.shortValue = value;
        return v;
    }
    static KoRbValue ofPoint(double x, double y, double z) {
        KoRbValue v;
        v.type = kRbPoint3d;
        v.point = {x, y, z};
        return v;
    }
    static KoRbValue ofReal(double value) {
        KoRbValue v;
        v.type = kRbReal;
        v.realValue = value;
        return v;
    }
    static KoRbValue ofString(std::wstring value) {
        KoRbValue v;
        v.type = kRbString;
        v.text = std::move(value);
        return v;
    }
    // Compares the tag and every field, also those the tag does not use: ofShort(1) and
    // ofReal(1.0) are different values.
    friend bool operator==(const KoRbValue&, const KoRbValue&) = default;
};

#pragma once
// The host's colour class: a colour of the palette by index, the colour of
// the entity's layer or block, or no colour at all.

#include <cstdint>

class KoCmColor {
public:
    enum class Method : std::uint8_t { kByLayer, kByBlock, kByAci, kNone };

    // By layer, as a new entity's colour is.
    KoCmColor() = default;
    static KoCmColor byAci(std::uint16_t index) { return {Method::kByAci, index}; }
    static KoCmColor none() { return {Method::kNone, 0}; }
    static KoCmColor byBlock() { return {Method::kByBlock, 0}; }

    Method colorMethod() const { return mMethod; }
    // The palette index of a colour by index; 0 for the others.
    std::uint16_t colorIndex() const { return mIndex; }
    bool isNone() const { return mMethod == Method::kNone; }
    bool isByLayer() const { return mMethod == Method::kByLayer; }

    friend bool operator==(const KoCmColor&, const KoCmColor&) = default;

    // The palette index nearest to the colour, among the standard colours
    // 1 to 9 (1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 white,
    // 8 and 9 greys).
    static std::uint16_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    KoCmColor(Method method, std::uint16_t index) : mMethod(method), mIndex(index) {}

    Method mMethod = Method::kByLayer;
    std::uint16_t mIndex = 0;
};

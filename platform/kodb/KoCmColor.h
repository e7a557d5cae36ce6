#pragma once
// The host's colour class: a colour of the palette by index.

#include <cstdint>

class KoCmColor {
public:
    // The palette index nearest to the colour, among the standard colours
    // 1 to 9 (1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 white,
    // 8 and 9 greys).
    static std::uint16_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

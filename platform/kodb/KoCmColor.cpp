/*
 * Maps a red, green and blue value to the nearest of nine standard palette colours by comparing
 * squared distances over a fixed table.
 */
#include "kodb/KoCmColor.h"

#include <array>

namespace {
struct Rgb {
    int r, g, b;
};
// The position in the table plus one is the palette index, so the order must not change.
constexpr std::array<Rgb, 9> kStandard{{{255, 0, 0},
                                        {255, 255, 0},
                                        {0, 255, 0},
                                        {0, 255, 255},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {255, 255, 255},
                                        {128, 128, 128},
                                        {192, 192, 192}}};
} // namespace

// Squared distances suffice for ranking, so no root is taken. Black gives 8: its distance to the
// first grey is 3 * 128 * 128 = 49152, against 65025 to red.
std::uint16_t KoCmColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::uint16_t best = 1;
    int bestDistance = -1;
    for (std::size_t i = 0; i < kStandard.size(); ++i) {
        const int dr = kStandard[i].r - red, dg = kStandard[i].g - green,
                  db = kStandard[i].b - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower index on a tie: 160, 160, 160 is equally far from
        // both greys and gives 8.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint16_t>(i + 1);
        }
    }
    return best;
}

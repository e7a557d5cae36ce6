#pragma once
// The image file of a view that the stand-in back ends render (the model
// server's shaded image, the cloud host's preview) and the object library
// reads back into pixels. The format is ours, little-endian:
//
//   offset  size       field
//   0       4          "KVIM"
//   4       4          version, 1
//   8       4          width in pixels, 1 to kMaxSide
//   12      4          height in pixels, 1 to kMaxSide
//   16      4          FNV-1a (32-bit) of the pixel bytes
//   20      w * h * 4  pixels: blue, green, red, alpha; rows from the top
//
// A file of any other length, version, size or checksum is damaged.

#include "geomentobj/KoProjectedCurve.h"
#include "koge/KoGePoint3d.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct KoViewImage {
    static constexpr std::uint32_t kMaxSide = 4096;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    std::vector<std::uint8_t> toBytes() const;
    // Nothing for damaged bytes.
    static std::optional<KoViewImage> fromBytes(const std::vector<std::uint8_t>& bytes);

    bool writeFile(const std::string& path) const;
    // Nothing for a file that cannot be read or is damaged; a file longer
    // than the largest image is not read at all.
    static std::optional<KoViewImage> readFile(const std::string& path);

    // The visible curves of a view drawn over its extents on the sheet (view
    // units taken as millimetres) at the resolution, in the colour (red,
    // green and blue in the low three bytes) on a transparent ground. A
    // picture larger than kMaxSide on a side is drawn smaller to fit.
    static KoViewImage render(const std::vector<KoProjectedCurve>& curves,
                              const KoGePoint3d& minimum, const KoGePoint3d& maximum,
                              std::uint32_t color, int dotsPerInch);
    // The same over exactly width by height pixels (1 to kMaxSide each);
    // nothing for a bad size or empty extents.
    static std::optional<KoViewImage> renderSized(const std::vector<KoProjectedCurve>& curves,
                                                  const KoGePoint3d& minimum,
                                                  const KoGePoint3d& maximum, std::uint32_t color,
                                                  std::uint32_t width, std::uint32_t height);

private:
    void draw(const std::vector<KoProjectedCurve>& curves, const KoGePoint3d& minimum,
              const KoGePoint3d& maximum, double perUnitX, double perUnitY, std::uint32_t color);
};

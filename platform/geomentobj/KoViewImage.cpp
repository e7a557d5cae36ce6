/*
 * Draws the visible curves of a view into a pixel buffer and carries that buffer to and from a
 * checksummed byte format. Both render methods settle the size and the scale, then share draw,
 * which flattens each curve to points and plots dots along the chords. Reading goes from the
 * bounded file read to fromBytes, which checks the header, sizes and checksum before it copies any
 * pixel.
 */
#include "geomentobj/KoViewImage.h"

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"
#include "win/Checksum.h"
#include "win/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

constexpr char kMagic[4] = {'K', 'V', 'I', 'M'};
constexpr std::uint32_t kVersion = 1;
// Magic, version, width, height and checksum at 4 bytes each; the pixels start at this offset.
constexpr std::size_t kHeader = 20;

// Writes the low byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The caller must have made sure that 4 bytes can be read. Each byte is widened before its shift,
// as a shift by 24 could otherwise reach the sign bit of an int.
std::uint32_t getU32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// Points along the curve close enough for a picture.
std::vector<KoGePoint3d> samples(const KoGeCurve3d& curve) {
    // For a full circle 64 chords stray from the curve by about 0.12 pixel at a radius of 100
    // pixels.
    constexpr int kArcSteps = 64;
    std::vector<KoGePoint3d> points;
    switch (curve.type()) {
    case KoGe::kLineSeg3d: {
        const auto& line = static_cast<const KoGeLineSeg3d&>(curve);
        return {line.startPoint(), line.endPoint()};
    }
    case KoGe::kCircArc3d: {
        const auto& arc = static_cast<const KoGeCircArc3d&>(curve);
        // Angles count from refVec towards normal x refVec, so x and y are the points at 0 and at
        // a quarter turn.
        const KoGeVector3d x = arc.refVec().normal() * arc.radius();
        const KoGeVector3d y = arc.normal().crossProduct(arc.refVec()).normal() * arc.radius();
        for (int i = 0; i <= kArcSteps; ++i) {
            const double a = arc.startAngle() + (arc.endAngle() - arc.startAngle()) * i / kArcSteps;
            points.push_back(arc.center() + x * std::cos(a) + y * std::sin(a));
        }
        return points;
    }
    case KoGe::kEllipArc3d: {
        const auto& arc = static_cast<const KoGeEllipArc3d&>(curve);
        for (int i = 0; i <= kArcSteps; ++i) {
            // This angle is the ellipse's parameter, not the polar angle: the two radii scale its
            // cosine and sine separately.
            const double a = arc.startAngle() + (arc.endAngle() - arc.startAngle()) * i / kArcSteps;
            points.push_back(arc.center() + arc.majorAxis() * (arc.majorRadius() * std::cos(a)) +
                             arc.minorAxis() * (arc.minorRadius() * std::sin(a)));
        }
        return points;
    }
    case KoGe::kNurbCurve3d:
        // The control polygon: close to the curve at a picture's resolution.
        return static_cast<const KoGeNurbCurve3d&>(curve).controlPoints();
    case KoGe::kPolyline3d:
        return static_cast<const KoGePolyline3d&>(curve).points();
    // An unknown curve type gives no points, and draw then plots nothing for it.
    default:
        return points;
    }
}

} // namespace

std::vector<std::uint8_t> KoViewImage::toBytes() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    putU32(out, kVersion);
    putU32(out, width);
    putU32(out, height);
    putU32(out, win::fnv1a(pixels.data(), pixels.size()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::optional<KoViewImage> KoViewImage::fromBytes(const std::vector<std::uint8_t>& bytes) {
    // The length is tested first, since the comparisons after it read inside the header.
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0 ||
        getU32(bytes.data() + 4) != kVersion)
        return std::nullopt;
    KoViewImage image;
    image.width = getU32(bytes.data() + 8);
    image.height = getU32(bytes.data() + 12);
    // Bounding the sides before they are multiplied keeps the size at 4096 * 4096 * 4 = 67108864
    // bytes at most, so the product cannot overflow.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide)
        return std::nullopt;
    const std::size_t size = std::size_t{image.width} * image.height * 4;
    // The exact length must hold before the checksum runs over size bytes.
    if (bytes.size() != kHeader + size ||
        win::fnv1a(bytes.data() + kHeader, size) != getU32(bytes.data() + 16))
        return std::nullopt;
    image.pixels.assign(bytes.begin() + kHeader, bytes.end());
    return image;
}

bool KoViewImage::writeFile(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = toBytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

std::optional<KoViewImage> KoViewImage::readFile(const std::string& path) {
    constexpr std::size_t kLargest = kHeader + std::size_t{kMaxSide} * kMaxSide * 4;
    std::vector<std::uint8_t> bytes;
    if (!win::readFileBounded(path, kLargest, bytes))
        return std::nullopt;
    return fromBytes(bytes);
}

KoViewImage KoViewImage::render(const std::vector<KoProjectedCurve>& curves,
                                const KoGePoint3d& minimum, const KoGePoint3d& maximum,
                                std::uint32_t color, int dotsPerInch) {
    // Reversed extents count as empty, which gives a side of one pixel.
    const double sizeX = std::max(0.0, maximum.x - minimum.x);
    const double sizeY = std::max(0.0, maximum.y - minimum.y);
    // There are 25.4 mm to the inch, so 96 dots per inch make about 3.78 pixels per millimetre.
    double perUnit = std::max(1, dotsPerInch) / 25.4;
    const double largest = std::max(sizeX, sizeY) * perUnit;
    // Shrinks the scale until the longer side spans kMaxSide - 1 pixels: 2000 mm at 96 dots per
    // inch would take 7559, so the scale is multiplied by 4095 / 7559.
    if (!(largest < kMaxSide - 1))
        perUnit = std::isfinite(largest) && largest > 0 ? perUnit * (kMaxSide - 1) / largest : 0;
    KoViewImage image;
    // The extra pixel holds the far edge: 100 mm at 96 dots per inch spans 378 steps, columns 0 to
    // 378, hence 379. The clamp catches a ceil that rounding pushed one too high.
    image.width = std::clamp<std::uint32_t>(
        static_cast<std::uint32_t>(std::ceil(sizeX * perUnit)) + 1, 1, kMaxSide);
    image.height = std::clamp<std::uint32_t>(
        static_cast<std::uint32_t>(std::ceil(sizeY * perUnit)) + 1, 1, kMaxSide);
    image.draw(curves, minimum, maximum, perUnit, perUnit, color);
    return image;
}

std::optional<KoViewImage> KoViewImage::renderSized(const std::vector<KoProjectedCurve>& curves,
                                                    const KoGePoint3d& minimum,
                                                    const KoGePoint3d& maximum, std::uint32_t color,
                                                    std::uint32_t width, std::uint32_t height) {
    const double sizeX = maximum.x - minimum.x;
    const double sizeY = maximum.y - minimum.y;
    // The negated comparison refuses NaN extents as well as empty ones.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        !(sizeX > 0.0 && sizeY > 0.0) || !std::isfinite(sizeX) || !std::isfinite(sizeY))
        return std::nullopt;
    KoViewImage image;
    image.width = width;
    image.height = height;
    // Each axis has its own scale, so the picture is stretched when its proportions differ from
    // those of the extents.
    image.draw(curves, minimum, maximum, width / sizeX, height / sizeY, color);
    return image;
}

// Width and height must be set before the call, as they size the buffer, which starts all zero and
// so transparent.
void KoViewImage::draw(const std::vector<KoProjectedCurve>& curves, const KoGePoint3d& minimum,
                       const KoGePoint3d& maximum, double perUnitX, double perUnitY,
                       std::uint32_t color) {
    pixels.assign(std::size_t{width} * height * 4, 0);
    auto plot = [&](double px, double py) {
        const long col = std::lround(px), row = std::lround(py);
        // Dots outside the picture are dropped, not moved to the border, so curves reaching past
        // the extents are cropped.
        if (col < 0 || row < 0 || col >= static_cast<long>(width) ||
            row >= static_cast<long>(height))
            return;
        std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(row) * width + col) * 4];
        // The low byte of the colour is blue: 0xFF8000 is stored as 0x00, 0x80, 0xFF.
        pixel[0] = static_cast<std::uint8_t>(color);
        pixel[1] = static_cast<std::uint8_t>(color >> 8);
        pixel[2] = static_cast<std::uint8_t>(color >> 16);
        pixel[3] = 255;
    };
    // Sheet to pixel: x to the right, y down from the top row.
    auto toPixel = [&](const KoGePoint3d& p) {
        return std::pair{(p.x - minimum.x) * perUnitX, (maximum.y - p.y) * perUnitY};
    };
    for (const KoProjectedCurve& curve : curves) {
        if (curve.visibility != KoEdgeVisibility::kVisible || !curve.curve)
            continue;
        const std::vector<KoGePoint3d> points = samples(*curve.curve);
        // Written as i + 1 < size because size() - 1 would wrap round for a curve without points.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const auto [x0, y0] = toPixel(points[i]);
            const auto [x1, y1] = toPixel(points[i + 1]);
            // One step per pixel of the longer direction leaves no gaps: from (0, 0) to (10, 4)
            // takes 10 steps, and the row moves 0.4 at each.
            const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
            if (!std::isfinite(steps))
                continue;
            // The cap of 8192 bounds the work for a segment far larger than the picture and keeps
            // the value within an int.
            const int count = static_cast<int>(std::min(steps, 2.0 * kMaxSide));
            for (int s = 0; s <= count; ++s) {
                // Ends that coincide give no steps; t = 0 then plots the single dot without
                // dividing by zero.
                const double t = count == 0 ? 0.0 : static_cast<double>(s) / count;
                plot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            }
        }
    }
}

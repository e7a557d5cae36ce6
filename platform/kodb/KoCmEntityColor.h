#pragma once
// The host's entity colour: how the colour is given (its method) with a
// palette index or a red, green and blue value.

#include <cstdint>

class KoCmEntityColor {
public:
    enum ColorMethod : std::uint8_t {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2, // red, green and blue
        kByACI = 0xC3,   // a palette index
        kByPen = 0xC4,
        kForeground = 0xC5,
        kByDgnIndex = 0xC7,
        kNone = 0xC8,
    };

    KoCmEntityColor() = default;
    static KoCmEntityColor byIndex(std::uint16_t index) { return {kByACI, index, 0}; }
    static KoCmEntityColor byRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return {kByColor, 0, static_cast<std::uint32_t>(red) << 16 | green << 8 | blue};
    }
    static KoCmEntityColor ofMethod(ColorMethod method) { return {method, 0, 0}; }

    ColorMethod colorMethod() const { return mMethod; }
    // 256 by layer, 0 by block, 257 none, the palette index otherwise.
    std::uint16_t colorIndex() const;
    std::uint8_t red() const { return static_cast<std::uint8_t>(mRgb >> 16); }
    std::uint8_t green() const { return static_cast<std::uint8_t>(mRgb >> 8); }
    std::uint8_t blue() const { return static_cast<std::uint8_t>(mRgb); }
    // Method in the high byte, then red, green and blue.
    std::uint32_t color() const { return static_cast<std::uint32_t>(mMethod) << 24 | mRgb; }

    friend bool operator==(const KoCmEntityColor&, const KoCmEntityColor&) = default;

private:
    KoCmEntityColor(ColorMethod method, std::uint16_t index, std::uint32_t rgb)
        : mMethod(method), mIndex(index), mRgb(rgb) {}

    ColorMethod mMethod = kByLayer;
    std::uint16_t mIndex = 256;
    std::uint32_t mRgb = 0;
};

inline std::uint16_t KoCmEntityColor::colorIndex() const {
    switch (mMethod) {
    case kByLayer:
        return 256;
    case kByBlock:
        return 0;
    case kByACI:
        return mIndex;
    case kNone:
        return 257;
    default:
        return mIndex;
    }
}

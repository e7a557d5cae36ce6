#pragma once
// A picture of 32-bit pixels, blue, green, red and alpha, row by row from
// the top. The description does not own its pixels: whoever holds them frees
// them with freePixels, the pair of allocatePixels.

#include <cstddef>
#include <cstdint>

struct KoGiPixelBGRA32 {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;
};

class KoGiImageBGRA32 {
public:
    KoGiImageBGRA32() = default;
    KoGiImageBGRA32(std::uint32_t width, std::uint32_t height, KoGiPixelBGRA32* pixels)
        : mWidth(width), mHeight(height), mPixels(pixels) {}

    std::uint32_t width() const { return mWidth; }
    std::uint32_t height() const { return mHeight; }
    KoGiPixelBGRA32* image() const { return mPixels; }
    void setImage(std::uint32_t width, std::uint32_t height, KoGiPixelBGRA32* pixels) {
        mWidth = width;
        mHeight = height;
        mPixels = pixels;
    }

    static KoGiPixelBGRA32* allocatePixels(std::size_t count) { return new KoGiPixelBGRA32[count]; }
    static void freePixels(KoGiPixelBGRA32* pixels) { delete[] pixels; }

private:
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    KoGiPixelBGRA32* mPixels = nullptr;
};

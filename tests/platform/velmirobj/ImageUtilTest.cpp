// The back ends' image file read into pixels: a file written by hand, and
// damaged files that must fail without an image.

#include "kodb/KoGiImageBGRA32.h"
#include "kout/KoString.h"
#include "velmirobj/KoCvImageUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

// 2 x 1 pixels: (1,2,3,255) and (10,20,30,128); FNV-1a of those 8 bytes is
// 0x0d379d9c.
const std::vector<std::uint8_t> kTwoPixels = {'K', 'V', 'I', 'M', 1,  0,  0,    0,    2,    0,
                                              0,   0,   1,   0,   0,  0,  0x9c, 0x9d, 0x37, 0x0d,
                                              1,   2,   3,   255, 10, 20, 30,   128};

// The tests share one file path, and each write replaces what the case before it left there.
class ImageUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from writing over each
        // other's file.
        mPath = std::filesystem::path(::testing::TempDir()) /
                ("korv-image-" + std::to_string(::getpid()) + ".kvim");
    }
    void TearDown() override { std::filesystem::remove(mPath); }

    // Gives back the path, so a call can stand as the argument of the conversion. The stream is
    // closed on return, which puts the bytes in the file before the conversion opens it.
    KoString write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream file(mPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return KoString(mPath.wstring());
    }

    std::filesystem::path mPath;
};

TEST_F(ImageUtilTest, ReadsAFileWrittenByHand) {
    KoGiImageBGRA32 image;
    ASSERT_TRUE(KoCvImageUtil::convertImageToBGRA(write(kTwoPixels), image));
    ASSERT_EQ(image.width(), 2u);
    ASSERT_EQ(image.height(), 1u);
    // The bytes of a pixel lie in the order blue, green, red, alpha, so 1, 2, 3, 255 has blue 1
    // and red 3.
    const KoGiPixelBGRA32* p = image.image();
    EXPECT_EQ(p[0].blue, 1);
    EXPECT_EQ(p[0].red, 3);
    EXPECT_EQ(p[0].alpha, 255);
    EXPECT_EQ(p[1].green, 20);
    EXPECT_EQ(p[1].alpha, 128);
    // The test releases the pixels the conversion handed over; p must not be read after this.
    KoGiImageBGRA32::freePixels(image.image());
}

TEST_F(ImageUtilTest, DamagedFilesFailCleanly) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Works on a copy with one byte replaced, so each case fails for its own reason and kTwoPixels
    // stays whole.
    auto changed = [](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = kTwoPixels;
        bytes[at] = value;
        return bytes;
    };
    // The header of 20 bytes claims 2 pixels of 4 bytes, so only a length of exactly 28 is right:
    // 27 and 29 must both fail.
    std::vector<std::uint8_t> truncated(kTwoPixels.begin(), kTwoPixels.end() - 1);
    std::vector<std::uint8_t> longer = kTwoPixels;
    longer.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"header only", std::vector<std::uint8_t>(kTwoPixels.begin(), kTwoPixels.begin() + 20)},
        {"truncated pixels", truncated},
        {"trailing byte", longer},
        {"magic", changed(0, 'X')},
        {"version", changed(4, 2)},
        {"zero width", changed(8, 0)},
        // 2 x 0x01000001 pixels claimed: far beyond the bound, never allocated.
        {"huge height", changed(15, 1)},
        {"checksum", changed(16, 0)},
        {"a pixel", changed(21, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A size of 7 x 7 that no case claims shows whether a failed read has written to the
        // image. It has no pixels, so there is nothing to free.
        KoGiImageBGRA32 image(7, 7, nullptr);
        EXPECT_FALSE(KoCvImageUtil::convertImageToBGRA(write(c.bytes), image));
        EXPECT_EQ(image.width(), 7u) << "the image is untouched";
    }
    // A file that can't be opened is a plain false too, like a damaged one.
    KoGiImageBGRA32 image;
    EXPECT_FALSE(KoCvImageUtil::convertImageToBGRA(KoString(L"/nonexistent/korv.kvim"), image));
}

} // namespace

/*
 * Checks how texts and id lists look as bytes and how a ByteCursor reports trouble. The text tests
 * build the expected image with imageOfUnits and take the platform's conversion in win as the
 * reference for both writing and reading. The growth tests send long data through a writing and
 * then a reading cursor, cut a list inside an element, and write where writing is not allowed.
 * Failure is kept in the cursor, so the tests ask failed() after the calls.
 */
#include "server/kobk/ByteCursor.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/StringRecords.h"
#include "win/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The layout of a text: a 32-bit count of UTF-16 units, then 16 bits for each unit. The count is
// neither bytes nor characters: U+1F600 counts as 2 and takes 4 + 4 = 8 bytes.
Bytes imageOfUnits(const std::u16string& units) {
    kobk::ByteCursor cursor;
    cursor.write(static_cast<std::uint32_t>(units.size()));
    for (char16_t unit : units)
        cursor.write(static_cast<std::uint16_t>(unit));
    return {cursor.data(), cursor.data() + cursor.size()};
}

// Texts travel with the platform's own UTF-16 mapping, including the values
// that are no Unicode scalar.
TEST(WireText, WritesThePlatformsUtf16Units) {
    // Covers the highest single unit, characters that need a surrogate pair, lone surrogates, and
    // values past U+10FFFF. The last two need a wchar_t wider than 16 bits to keep their value.
    const std::vector<std::wstring> texts = {L"plain",
                                             L"Gr\u00fc\u00dfe \u4e2d\uffff",
                                             L"\U0001F600 and \U0010FFFF",
                                             std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'},
                                             std::wstring{static_cast<wchar_t>(0xDFFF)},
                                             std::wstring{static_cast<wchar_t>(0x110000)},
                                             std::wstring{static_cast<wchar_t>(-1), L'z'}};
    for (const std::wstring& text : texts) {
        kobk::ByteCursor cursor;
        kobk::writeString(cursor, text);
        EXPECT_FALSE(cursor.failed());
        EXPECT_EQ(Bytes(cursor.data(), cursor.data() + cursor.size()),
                  imageOfUnits(win::toUtf16(text)))
            << win::toUtf8(text);
    }
}

TEST(WireText, ReadsThePlatformsCharactersIntoAnyEarlierText) {
    // Besides a proper pair these hold a high surrogate at the end, a low one at the start, a high
    // one before a full pair, and two halves kept apart by a letter.
    const std::vector<std::u16string> images = {u"plain",
                                                u"\u00fc\uffff",
                                                u"\xD83D\xDE00",
                                                std::u16string{u'a', 0xD83D},
                                                std::u16string{0xDE00, u'b'},
                                                std::u16string{0xD83D, 0xD83D, 0xDE00},
                                                std::u16string{0xD83D, u'x', 0xDE00}};
    for (const std::u16string& units : images) {
        const Bytes image = imageOfUnits(units);
        // The 40 characters are longer than any image here, so leftovers of the earlier text would
        // show.
        for (const std::wstring& earlier : {std::wstring(), std::wstring(40, L'#')}) {
            std::wstring text = earlier;
            kobk::ByteCursor cursor(image.data(), image.size());
            kobk::readString(cursor, text);
            EXPECT_FALSE(cursor.failed());
            EXPECT_EQ(cursor.remaining(), 0u);
            EXPECT_EQ(text, win::fromUtf16(units)) << units.size() << " units";
        }
    }
}

// Images far beyond the cursor's first reservation keep every byte in order.
TEST(WireGrowth, LongImagesKeepEveryByte) {
    kobk::IdList ids;
    // The factor repeats a small i in five bytes, 2 becoming 0x0202020202, and makes all ids
    // differ, so a lost or moved element shows.
    for (std::uint64_t i = 0; i < 5000; ++i)
        ids.push_back(i * 0x0101010101ull);
    const std::wstring longText(3000, L'\u00e9');
    kobk::ByteCursor out;
    kobk::writeString(out, longText);
    kobk::writeIdList(out, ids);
    ASSERT_FALSE(out.failed());
    // 4 bytes of count, 6000 for the text and 40000 for the ids make 46004. The id list adds no
    // count of its own.
    ASSERT_EQ(out.size(), 4u + 2 * 3000 + 8 * ids.size());

    kobk::ByteCursor in(out.data(), out.size());
    std::wstring text;
    kobk::IdList read;
    kobk::readString(in, text);
    // The list has to be read last: without a count, only the end of the image ends it.
    kobk::readIdList(in, read);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(text, longText);
    EXPECT_EQ(read, ids);
}

// A fixed-width list keeps its whole elements and reports a cut last one.
TEST(WireGrowth, CutLastListElementKeepsTheWholeOnes) {
    // Two whole four-byte ids and the first two bytes of a third.
    const Bytes image = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
    kobk::ByteCursor in(image.data(), image.size());
    // Four old ids, more than the image holds, show that reading replaces the list instead of
    // adding to it or overwriting only its start.
    kobk::DocumentIdList ids = {9, 9, 9, 9};
    kobk::readDocumentIdList(in, ids);
    EXPECT_EQ(ids, (kobk::DocumentIdList{1, 2}));
    EXPECT_TRUE(in.failed());
    // The two bytes of the cut element are used up too, so no later read can take them for data.
    EXPECT_EQ(in.position(), image.size());
}

// Nothing is written into a cursor that is not (or no longer) writing.
TEST(WireGrowth, ReleasedOrReadingCursorRefusesWrites) {
    kobk::ByteCursor released;
    released.release();
    kobk::writeIdList(released, {1, 2});
    EXPECT_TRUE(released.failed());
    EXPECT_EQ(released.size(), 0u);

    const Bytes image = {1, 2, 3};
    kobk::ByteCursor reading(image.data(), image.size());
    // Even an append of no bytes fails here: what counts is that the cursor reads, not how much
    // would be written.
    reading.append(image.data(), 0);
    EXPECT_TRUE(reading.failed());
    EXPECT_EQ(reading.size(), 3u);
}

} // namespace

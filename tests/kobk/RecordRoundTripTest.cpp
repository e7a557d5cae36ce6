/*
 * Writes each sample record to bytes and reads it back, first from the whole image and then from
 * every shorter prefix of it. The cases come from the shared sample list, and each brings its own
 * writer and comparing reader, so the test bodies know no record type. Two further tests pin the
 * values of default-constructed view records and the effect of clearing one.
 */
#include "RecordSamples.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using kobktest::RecordCase;

class RecordRoundTrip : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordRoundTrip, ReadsBackEveryFieldAndConsumesTheWholeImage) {
    const std::vector<std::uint8_t> image = kobktest::imageOf(GetParam());
    ASSERT_FALSE(image.empty());
    kobk::ByteCursor cursor(image.data(), image.size());
    EXPECT_TRUE(GetParam().readsBack(cursor));
    EXPECT_FALSE(cursor.failed());
    EXPECT_EQ(cursor.position(), image.size());
}

// Every proper prefix is read without touching a byte past its end (each
// prefix sits in a heap block of exactly its size, so an over-read shows under
// AddressSanitizer); a record with a count or a fixed layout reports the cut.
TEST_P(RecordRoundTrip, EveryPrefixIsReadWithinItsBytes) {
    const std::vector<std::uint8_t> image = kobktest::imageOf(GetParam());
    for (std::size_t length = 0; length < image.size(); ++length) {
        std::unique_ptr<std::uint8_t[]> prefix(new std::uint8_t[length]);
        std::copy_n(image.begin(), length, prefix.get());
        // Length 0 passes a null pointer, so the empty image is covered too.
        kobk::ByteCursor cursor(length ? prefix.get() : nullptr, length);
        const bool same = GetParam().readsBack(cursor);
        EXPECT_LE(cursor.position(), length);
        // A list without a count may be cut between elements: three 8-byte ids cut at byte 8 are a
        // valid list of one id. Such cases get the bounds check alone.
        if (GetParam().everyPrefixFails) {
            EXPECT_TRUE(cursor.failed()) << "prefix of " << length << " bytes";
            EXPECT_FALSE(same) << "prefix of " << length << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, RecordRoundTrip, testing::ValuesIn(kobktest::recordCases()),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return info.param.name;
                         });

TEST(ViewRecordDefaults, DescribeABaseViewAtScaleOneLookingDownZ) {
    const kobk::ViewData d;
    // The ten bits below make up this constant: 0x300 from 8 and 9, 0x6200000 from 21, 25 and 26,
    // 0xD0000000 from 28, 30 and 31, 0x300000000 from 32 and 33.
    EXPECT_EQ(d.flags, 0x3d6200300ull);
    for (int bit : {8, 9, 21, 25, 26, 28, 30, 31, 32, 33})
        EXPECT_TRUE(d.hasFlag(1ull << bit)) << bit;
    EXPECT_EQ(d.viewType, kobk::ViewEnums::kBaseView);
    EXPECT_EQ(d.scale, 1.0);
    EXPECT_EQ(d.target - d.eye, KoGeVector3d(0, 0, -1));
    EXPECT_EQ(d.upDirection, KoGeVector3d::kYAxis);
    EXPECT_EQ(d.weldmentGroup, 0x400000u);
    EXPECT_EQ(d.carriedValue1, 0u);
    EXPECT_EQ(d.carriedValue2, 2u);
    EXPECT_EQ(d.viewStyle, 1u);
    EXPECT_EQ(d.sectionStandardParts, 2u);
    EXPECT_EQ(d.referenceDataState, 2u);
    EXPECT_EQ(d.sectionParticipation, 2u);
    EXPECT_EQ(d.sectionConstraint, 1u);
    EXPECT_EQ(d.detailFenceType, kobk::ViewEnums::kFenceCircular);
}

TEST(ViewRecordDefaults, ClearEmptiesTheRepresentations) {
    // Starting from filled members makes one that clear() misses show up in the comparison.
    kobk::KoDbModelRepInfos infos = kobktest::fullModelRepInfos();
    infos.clear();
    EXPECT_EQ(infos, kobk::KoDbModelRepInfos());
    EXPECT_EQ(kobk::ViewSourceDocInfo().sourceFlags, 0u);
}

} // namespace

/*
 * Checks the byte layout that the kobk record writers produce, down to field offsets, widths and
 * order. A record goes through its writer into a ByteCursor, and the resulting bytes are compared
 * with literal bytes or read back one value at a time at a known offset. Literal layouts matter
 * because a writer and a reader that changed together would still agree with each other in a round
 * trip. Further tests cover values too large for their field, null entries, and input that ends
 * too soon.
 */
#include "RecordSamples.h"

#include "koge/KoGeLineSeg3d.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "server/kobk/BufferFiler.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/StringRecords.h"
#include "server/kobk/ViewRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs a writer on an empty cursor and returns a copy of its bytes, which outlives the cursor. The
// failure check is an EXPECT because ASSERT cannot be used in a function that returns a value.
template <class Write>
Bytes written(Write write) {
    kobk::ByteCursor cursor;
    write(cursor);
    EXPECT_FALSE(cursor.failed());
    return {cursor.data(), cursor.data() + cursor.size()};
}

// Reads one value of type T starting at the offset; the type decides how many bytes are taken. The
// offset must not exceed the size, or the subtraction would wrap. A failed read is reported and
// gives zero.
template <class T>
T valueAt(const Bytes& bytes, std::size_t offset) {
    kobk::ByteCursor cursor(bytes.data() + offset, bytes.size() - offset);
    T value{};
    EXPECT_TRUE(cursor.read(value));
    return value;
}

Bytes viewDataImage(const kobk::ViewData& d) {
    return written([&](kobk::ByteCursor& c) { kobk::writeViewData(c, d); });
}

constexpr std::size_t kGeometryBytes = 4 * 24; // three points and a vector
// The first seven terms make 40, the offset at which the geometry starts; with 96 for the
// geometry, 32, 8 and 4 the total is 180 bytes.
constexpr std::size_t kEmptyViewDataBytes =
    8 + 7 + 4 + 1 + 8 + 8 + 4 + kGeometryBytes + 8 * 4 + 8 + 4;

TEST(ViewDataImage, SizeFollowsTheTextsInUtf16CodeUnits) {
    kobk::ViewData d;
    EXPECT_EQ(viewDataImage(d).size(), kEmptyViewDataBytes);
    // One code unit adds 2 bytes and a surrogate pair 4, whatever the width of wchar_t. The empty
    // text's own count is already part of the base size.
    d.fullFileName = L"a";
    EXPECT_EQ(viewDataImage(d).size(), kEmptyViewDataBytes + 2);
    d.fullFileName = L"\U0001F600"; // a surrogate pair
    EXPECT_EQ(viewDataImage(d).size(), kEmptyViewDataBytes + 4);
}

TEST(ViewDataImage, NarrowFieldsAreOneByteAndTheWeldmentGroupFour) {
    kobk::ViewData d;
    // 4194304 is 2 to the power 22, so it would be lost in a narrower field of one or two bytes.
    d.weldmentGroup = kobk::ViewEnums::EGroupType{4194304};
    d.viewType = kobk::ViewEnums::kProjectedView;
    d.carriedValue2 = 0x5A;
    const Bytes image = viewDataImage(d);
    EXPECT_EQ(valueAt<std::uint64_t>(image, 0), 0x3d6200300ull);
    // Seven one-byte fields fill offsets 8 to 14, which puts the four-byte weldment group at 15
    // and the reference data state at 19.
    EXPECT_EQ(image[8], 1);  // view style
    EXPECT_EQ(image[13], 4); // view type
    EXPECT_EQ(valueAt<std::uint32_t>(image, 15), 4194304u);
    EXPECT_EQ(image[19], 2); // reference data state
    EXPECT_EQ(valueAt<double>(image, 20), 1.0);
    // Past the 40 leading bytes, two triples of 24 bytes are skipped, then 8 bytes for x: offset
    // 96.
    EXPECT_EQ(valueAt<double>(image, 40 + 2 * 24 + 8), 1.0); // up direction y
    EXPECT_EQ(image.back(), 0x5A);
}

TEST(ViewDataImage, AValueThatDoesNotFitItsByteIsRefused) {
    kobk::ViewData d;
    // A byte ends at 255, so 300 has to set the failure flag instead of being cut down to 44.
    d.viewStyle = kobk::ViewEnums::EViewStyle{300};
    kobk::ByteCursor cursor;
    kobk::writeViewData(cursor, d);
    EXPECT_TRUE(cursor.failed());

    kobk::HoleFeatureData hole;
    hole.units = -1;
    // A fresh cursor, so that the failure above cannot pass for this one.
    kobk::ByteCursor holeCursor;
    kobk::writeHoleFeatureData(holeCursor, hole);
    EXPECT_TRUE(holeCursor.failed());
}

TEST(StringImage, CountOfCodeUnitsThenLittleEndianUnits) {
    const Bytes image = written([](kobk::ByteCursor& c) { kobk::writeString(c, L"A\U0001F600"); });
    // The text has two characters but three code units: 0x0041, then the pair 0xD83D and 0xDE00,
    // each stored low byte first.
    EXPECT_EQ(image, (Bytes{3, 0, 0, 0, 0x41, 0, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(written([](kobk::ByteCursor& c) { kobk::writeString(c, L""); }), (Bytes{0, 0, 0, 0}));
}

TEST(GeometryImage, PointsAreThreeRealsAndCurvesStartWithTheirKind) {
    const Bytes point = written([](kobk::ByteCursor& c) { kobk::writePoint(c, {1, 2, 3}); });
    ASSERT_EQ(point.size(), 24u);
    EXPECT_EQ(valueAt<double>(point, 16), 3.0);

    const KoGeLineSeg3d segment({1, 2, 3}, {4, 5, 6});
    const Bytes seg = written([&](kobk::ByteCursor& c) { kobk::writeCurve(c, &segment); });
    ASSERT_EQ(seg.size(), 4u + 48u);
    EXPECT_EQ(valueAt<std::uint32_t>(seg, 0), 23u);
    // Offset 28 is x of the second triple. The value 4 shows that the end point is stored; a
    // direction would give 3.
    EXPECT_EQ(valueAt<double>(seg, 4 + 24), 4.0);

    const kobktest::UnsupportedCurve unsupported;
    // A curve of an unsupported kind leaves its kind, 99, and no data after it.
    EXPECT_EQ(written([&](kobk::ByteCursor& c) { kobk::writeCurve(c, &unsupported); }),
              (Bytes{99, 0, 0, 0}));
}

TEST(CurveListImage, NullEntryIsKindFifteenAndReadsBackNull) {
    const kobk::CurveList curves{nullptr};
    const Bytes image = written([&](kobk::ByteCursor& c) { kobk::writeCurveList(c, curves); });
    EXPECT_EQ(image, (Bytes{15, 0, 0, 0}));
    kobk::ByteCursor cursor(image.data(), image.size());
    // The entry starts as a made-up non-null address, so a null afterwards proves that the reader
    // replaced it. It must never be followed.
    kobk::CurveList back{reinterpret_cast<KoGeCurve3d*>(1)};
    kobk::readCurveList(cursor, back);
    EXPECT_EQ(back, kobk::CurveList{nullptr});
}

TEST(SketchImage, EmptySketchIsThreeZeroCountsAndEdgeTagsComeFirst) {
    EXPECT_EQ(written([](kobk::ByteCursor& c) {
                  kobk::writeViewSketchGeometries(c, kobk::ViewSketchGeometries{});
              }),
              Bytes(12, 0));
    kobk::ViewSketchGeometries sketch;
    sketch.edgeTags = {7};
    sketch.vertexTags = {8, 9};
    const Bytes image =
        written([&](kobk::ByteCursor& c) { kobk::writeViewSketchGeometries(c, sketch); });
    // The first count stays 0; then come edge count 1 with tag 7, and vertex count 2 with tags 8
    // and 9.
    EXPECT_EQ(image,
              (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0}));
}

TEST(EdgeImage, ThreadInfoFollowsTheCurveOnlyWhenGiven) {
    kobk::DVO::EdgeInfo edge{5, kobk::DVO::EdgeInfo::EdgeType{3}, 0xAAAA, 0xBBBB, nullptr, nullptr};
    const Bytes bare = written([&](kobk::ByteCursor& c) { kobk::writeEdgeInfo(c, edge); });
    // The values 0xAAAA and 0xBBBB do not appear in the image. The null curve ends it as kind 15,
    // for 17 bytes in all.
    EXPECT_EQ(bare, (Bytes{5, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0}));

    kobk::DVO::ThreadInfo thread = kobktest::fullThreadInfo();
    edge.threadInfo = &thread;
    const Bytes withThread = written([&](kobk::ByteCursor& c) { kobk::writeEdgeInfo(c, edge); });
    const Bytes threadOnly =
        written([&](kobk::ByteCursor& c) { kobk::writeThreadInfo(c, &thread); });
    // The size is asserted first because the comparison below reads that many bytes after the bare
    // length.
    ASSERT_EQ(withThread.size(), bare.size() + threadOnly.size());
    EXPECT_TRUE(std::equal(threadOnly.begin(), threadOnly.end(), withThread.begin() + bare.size()));
    EXPECT_TRUE(written([](kobk::ByteCursor& c) { kobk::writeThreadInfo(c, nullptr); }).empty());
}

TEST(FeatureImage, ThreadDataArrivesDepthFirstAndMaximumBeforeMinimum) {
    const kobk::ThreadFeatureData thread = kobktest::fullThread();
    const Bytes image =
        written([&](kobk::ByteCursor& c) { kobk::writeThreadFeatureData(c, thread); });
    EXPECT_EQ(valueAt<double>(image, 4), thread.depth);
    EXPECT_EQ(image[16], thread.kind);
    // The reals are packed without padding, so they sit at 18, 26 and 34, 8 bytes apart and not
    // aligned.
    EXPECT_EQ(valueAt<double>(image, 18), thread.majorDiameterMax);
    EXPECT_EQ(valueAt<double>(image, 26), thread.majorDiameterMin);
    EXPECT_EQ(valueAt<double>(image, 34), thread.minorDiameterMax);

    const kobk::HoleFeatureData hole = kobktest::fullHole();
    const Bytes holeImage =
        written([&](kobk::ByteCursor& c) { kobk::writeHoleFeatureData(c, hole); });
    EXPECT_EQ(holeImage[4], 3); // hole type in one byte
    EXPECT_EQ(holeImage[6], 255);
}

TEST(ShortReply, ThreeBytesReadAsVersionLeaveItAndEndAtTheLastByte) {
    const Bytes reply{1, 2, 3};
    kobk::ByteCursor cursor(reply.data(), reply.size());
    // The starting values differ from the reply's bytes, so a partly stored version would show.
    kobk::QSKVersion version{218, 5};
    kobk::readQSKVersion(cursor, version);
    EXPECT_EQ(version, (kobk::QSKVersion{218, 5}));
    EXPECT_EQ(cursor.position(), 3u);
    EXPECT_TRUE(cursor.failed());
}

TEST(BufferFilerOperations, BooleanTakesFourBytesAndAMissingOneIsFalse) {
    kobk::ByteCursor out;
    {
        kobk::BufferFiler filer(&out);
        EXPECT_EQ(filer.writeBool(true), KoGe::kOk);
        EXPECT_EQ(filer.writeBytes("xy", 2), KoGe::kOk);
    }
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(valueAt<std::uint32_t>(Bytes(out.data(), out.data() + 4), 0), 1u);

    // Five bytes hold the whole boolean and just one of the two text bytes.
    kobk::ByteCursor in(out.data(), 5);
    kobk::BufferFiler filer(&in);
    bool flag = false;
    EXPECT_EQ(filer.readBool(&flag), KoGe::kOk);
    EXPECT_TRUE(flag);
    char buffer[2] = {'-', '-'};
    // The short read leaves the buffer untouched yet uses up the remaining byte, so the position
    // ends at 5.
    EXPECT_EQ(filer.readBytes(buffer, 2), KoGe::kEndOfFile);
    EXPECT_EQ(buffer[0], '-');
    EXPECT_EQ(in.position(), 5u);
    // The flag was true before this call, so the false below is written by the failed read itself.
    EXPECT_EQ(filer.readBool(&flag), KoGe::kEndOfFile);
    EXPECT_FALSE(flag);
    // A negative count is reported as invalid input even though the data has already run out.
    EXPECT_EQ(filer.readBytes(buffer, -1), KoGe::kInvalidInput);
}

} // namespace

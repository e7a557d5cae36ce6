/*
 * Checks the byte form of a hidden-line block in both directions. Small helpers build blocks from
 * a projected cube and hand-made curves, write them with toBytes and read them with fromBytes. The
 * good cases compare fields, exact bytes and a second writing; the bad ones cut, patch or forge
 * the bytes, then check the status and that the target block kept its marker values. Hand-written
 * byte lists pin the layout itself, so a change made to writer and reader alike still shows up.
 */
#include "KernelFixtures.h"

#include "geomentobj/KoByteFiler.h"
#include "geomentobj/KoCurveRecord.h"
#include "geomentobj/KoHiddenLineBlock.h"
#include "geomentobj/KoViewProjector.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGePolyline3d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using namespace kernel_test;

// Argument order matters: edge and face are both 32-bit integers, so swapped ones would compile.
// Ownership of the curve passes to the returned record, and nullptr is accepted because the test
// of the writer's refusal needs a record with no curve.
KoProjectedCurve curveOf(KoEdgeVisibility visibility, KoCurveKind kind, std::uint64_t body,
                         std::int32_t edge, std::int32_t face, std::unique_ptr<KoGeCurve3d> curve) {
    return {visibility, kind, body, edge, face, std::move(curve)};
}

// A projected cube, a silhouette circle and a smooth polyline.
KoHiddenLineBlock sampleBlock() {
    KoHiddenLineBlock block;
    block.viewKey = 0x0102030405060708ull;
    block.scale = 0.25;
    KoViewCamera camera;
    camera.eye = {3, 2, 5};
    camera.up = {0, 0, 1};
    // Projection fills the vector before the two hand-made curves are pushed, so those end up
    // last. Their body ids, 7 and 9, differ from the cube's 5; the circle has edge 0 and face 3,
    // the polyline edge 4 and face 0.
    KoViewProjector(camera).project(modelFromText(kCube).bodies, block.curves);
    block.curves.push_back(
        curveOf(KoEdgeVisibility::kHidden, KoCurveKind::kSilhouette, 7, 0, 3,
                std::make_unique<KoGeCircArc3d>(KoGePoint3d{1, 2, 0}, KoGeVector3d::kZAxis, 6.0)));
    block.curves.push_back(
        curveOf(KoEdgeVisibility::kVisible, KoCurveKind::kSmooth, 9, 4, 0,
                std::make_unique<KoGePolyline3d>(std::vector<KoGePoint3d>{{0, 0, 0}, {1, 1, 0}})));
    return block;
}

// EXPECT, not ASSERT, because gtest's ASSERT macros need a function that returns void. After a
// failed write the caller still gets a vector and its own checks go on from there.
std::vector<std::uint8_t> bytesOf(const KoHiddenLineBlock& block) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(block.toBytes(bytes), KoKernel::Status::kOk);
    return bytes;
}

KoKernel::Status readInto(const std::vector<std::uint8_t>& bytes, KoHiddenLineBlock& block) {
    return KoHiddenLineBlock::fromBytes(bytes.data(), bytes.size(), block);
}

// A block that failed to read must still be the one the test put there.
void expectUntouched(const KoHiddenLineBlock& block) {
    EXPECT_EQ(block.viewKey, 77u);
    EXPECT_TRUE(block.curves.empty());
}

// Pairs with expectUntouched: key 77 and an empty curve list are what a failed read has to leave
// behind. A reader that filled the target while parsing would replace the key long before it met a
// fault in a curve.
KoHiddenLineBlock marked() {
    KoHiddenLineBlock block;
    block.viewKey = 77;
    return block;
}

TEST(HiddenLineBlock, RoundTripKeepsKeyScaleVisibilityIdsAndCurves) {
    const KoHiddenLineBlock block = sampleBlock();
    const std::vector<std::uint8_t> bytes = bytesOf(block);
    KoHiddenLineBlock read;
    ASSERT_EQ(readInto(bytes, read), KoKernel::Status::kOk);
    EXPECT_EQ(read.viewKey, block.viewKey);
    EXPECT_EQ(read.scale, block.scale);
    ASSERT_EQ(read.curves.size(), block.curves.size());
    for (std::size_t i = 0; i < block.curves.size(); ++i) {
        EXPECT_EQ(read.curves[i].visibility, block.curves[i].visibility);
        EXPECT_EQ(read.curves[i].kind, block.curves[i].kind);
        EXPECT_EQ(read.curves[i].bodyId, block.curves[i].bodyId);
        EXPECT_EQ(read.curves[i].edgeId, block.curves[i].edgeId);
        EXPECT_EQ(read.curves[i].faceNumber, block.curves[i].faceNumber);
        // Just the curve's type is compared here; its coordinates are covered by the byte
        // comparison after the loop.
        EXPECT_EQ(read.curves[i].curve->type(), block.curves[i].curve->type());
    }
    // Same bytes again: every field came back exactly.
    EXPECT_EQ(bytesOf(read), bytes);
}

TEST(HiddenLineBlock, BytesFollowTheLayout) {
    KoHiddenLineBlock block;
    block.viewKey = 0x1122334455667788ull;
    block.scale = 2.0;
    block.curves.push_back(
        curveOf(KoEdgeVisibility::kHidden, KoCurveKind::kSilhouette, 0xA1ull, -2, 5,
                std::make_unique<KoGeLineSeg3d>(KoGePoint3d{1, 2, 3}, KoGePoint3d{4, 5, 6})));
    const std::vector<std::uint8_t> bytes = bytesOf(block);
    // Integers go low byte first, so the key starts with 0x88 and edge -2 becomes FE FF FF FF. The
    // double 2.0 has the bit pattern 0x4000000000000000, which puts its one non-zero byte last.
    // The sum is 8 + 8 + 8 + 4 + 2 + 8 + 8 + 4 = 50 bytes.
    const std::vector<std::uint8_t> head = {
        'H',  'L',  'D',  '1',  2,    0,    0,    0,    // magic, version
        0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, // view key
        0,    0,    0,    0,    0,    0,    0,    0x40, // scale 2.0
        1,    0,    0,    0,                            // one curve
        2,    3,                                        // hidden silhouette
        0xA1, 0,    0,    0,    0,    0,    0,    0,    // body
        0xFE, 0xFF, 0xFF, 0xFF, 5,    0,    0,    0,    // edge -2, face 5
        23,   0,    0,    0};                           // segment
    // Two points of three doubles follow the 50 bytes, 98 in total. The size is asserted first
    // because std::equal would run past the end of a shorter vector.
    ASSERT_EQ(bytes.size(), head.size() + 6 * 8);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    double x = 0;
    // Copies raw bytes, which gives the right value on a host that stores doubles low byte first.
    std::memcpy(&x, bytes.data() + head.size(), 8);
    EXPECT_EQ(x, 1.0);
}

TEST(HiddenLineBlock, EveryPrefixAndAnyTrailingByteIsRejected) {
    const std::vector<std::uint8_t> bytes = bytesOf(sampleBlock());
    // Lengths run from 0, the empty input, to one byte short of the whole, so cuts fall inside
    // fields as well as between curves.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        KoHiddenLineBlock block = marked();
        ASSERT_EQ(KoHiddenLineBlock::fromBytes(bytes.data(), n, block),
                  KoKernel::Status::kMalformedBlock)
            << n;
        expectUntouched(block);
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    KoHiddenLineBlock block = marked();
    EXPECT_EQ(readInto(longer, block), KoKernel::Status::kMalformedBlock);
    expectUntouched(block);
    EXPECT_EQ(KoHiddenLineBlock::fromBytes(nullptr, 10, block), KoKernel::Status::kMalformedBlock);
}

// A block written before curves had a kind and a face number still reads.
TEST(HiddenLineBlock, FirstVersionBlocksReadAsSharpEdges) {
    // Version 1 gives a curve 1 + 8 + 4 + 4 = 17 bytes before its coordinates, where version 2 has
    // 22: the kind byte and the four-byte face number are absent. The reader has to supply them,
    // as sharp and 0.
    std::vector<std::uint8_t> bytes = {'H', 'L', 'D', '1', 1, 0, 0,    0,    // magic, version 1
                                       9,   0,   0,   0,   0, 0, 0,    0,    // view key
                                       0,   0,   0,   0,   0, 0, 0xF0, 0x3F, // scale 1.0
                                       1,   0,   0,   0,                     // one curve
                                       1,                                    // visible
                                       4,   0,   0,   0,   0, 0, 0,    0,    // body
                                       7,   0,   0,   0,                     // edge
                                       23,  0,   0,   0};                    // segment
    for (const double coordinate : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {
        std::uint8_t raw[8];
        std::memcpy(raw, &coordinate, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
    }
    KoHiddenLineBlock block;
    ASSERT_EQ(readInto(bytes, block), KoKernel::Status::kOk);
    EXPECT_EQ(block.viewKey, 9u);
    ASSERT_EQ(block.curves.size(), 1u);
    EXPECT_EQ(block.curves[0].kind, KoCurveKind::kSharp);
    EXPECT_EQ(block.curves[0].bodyId, 4u);
    EXPECT_EQ(block.curves[0].edgeId, 7);
    EXPECT_EQ(block.curves[0].faceNumber, 0);
    // The cast relies on record kind 23, written above, being read as a segment.
    EXPECT_EQ(static_cast<const KoGeLineSeg3d&>(*block.curves[0].curve).endPoint(),
              KoGePoint3d(4, 5, 6));
}

// Offsets into the bytes of a block with one segment.
constexpr std::size_t kVersionAt = 4, kCountAt = 24, kVisibilityAt = 28, kCurveKindAt = 29,
                      kRecordKindAt = 46;

TEST(HiddenLineBlock, HostileOrInvalidFieldsAreRejected) {
    KoHiddenLineBlock one;
    one.curves.push_back(curveOf(KoEdgeVisibility::kVisible, KoCurveKind::kSharp, 1, 1, 0,
                                 std::make_unique<KoGeLineSeg3d>()));
    const std::vector<std::uint8_t> good = bytesOf(one);
    struct Case {
        const char* why;
        std::size_t at;
        std::vector<std::uint8_t> value;
    };
    const Case cases[] = {
        {"magic", 0, {'H', 'L', 'D', '2'}},
        {"version 0", kVersionAt, {0, 0, 0, 0}},
        {"version 3", kVersionAt, {3, 0, 0, 0}},
        {"count beyond the bytes", kCountAt, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count one more", kCountAt, {2, 0, 0, 0}},
        {"visibility 0", kVisibilityAt, {0}},
        {"visibility 3", kVisibilityAt, {3}},
        {"curve kind 0", kCurveKindAt, {0}},
        {"curve kind 4", kCurveKindAt, {4}},
        {"null record kind", kRecordKindAt, {15, 0, 0, 0}},
        {"unknown record kind", kRecordKindAt, {99, 0, 0, 0}},
        {"arc record over segment fields", kRecordKindAt, {11, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::uint8_t> bytes = good;
        // Overwrites in place, so the length stays right and the patched field is what the reader
        // must object to. The record kind, for instance, sits after 28 bytes of block header and 1
        // + 1 + 8 + 4 + 4 = 18 bytes of curve fields, at 46.
        std::copy(c.value.begin(), c.value.end(), bytes.begin() + c.at);
        KoHiddenLineBlock block = marked();
        EXPECT_EQ(readInto(bytes, block), KoKernel::Status::kMalformedBlock);
        expectUntouched(block);
    }
}

TEST(HiddenLineBlock, HostileCountInsideACurveIsBoundedByTheBytes) {
    // A polyline that claims four billion points but carries one.
    KoByteFiler filer;
    // Written field by field, since the count of a real polyline would match its points.
    filer.writeBytes("HLD1", 4);
    filer.writeUInt32(KoHiddenLineBlock::kVersion);
    filer.writeUInt64(5);
    filer.writeDouble(1.0);
    filer.writeUInt32(1);
    filer.writeUInt8(1);
    filer.writeUInt8(1);
    filer.writeUInt64(1);
    filer.writeInt32(1);
    filer.writeInt32(0);
    filer.writeUInt32(KoGe::kPolyline3d);
    // At 24 bytes a point this count promises about 103 GB, yet 24 bytes follow. A reader that
    // reserved room by the count before comparing it with the bytes left could fail on memory
    // instead of answering kMalformedBlock.
    filer.writeUInt32(0xFFFFFFFFu);
    filer.writePoint3d({1, 2, 3});
    KoHiddenLineBlock block = marked();
    EXPECT_EQ(readInto(filer.written(), block), KoKernel::Status::kMalformedBlock);
    expectUntouched(block);
}

TEST(HiddenLineBlock, WriterRefusesAMissingCurveAndKeepsTheBytes) {
    KoHiddenLineBlock block = sampleBlock();
    // The missing curve goes last, behind good ones, so a writer that appended straight to the
    // output would have changed it before noticing.
    block.curves.push_back(
        curveOf(KoEdgeVisibility::kVisible, KoCurveKind::kSharp, 1, 1, 0, nullptr));
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(block.toBytes(bytes), KoKernel::Status::kUnsupported);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(HiddenLineBlock, CurveRecordOfEveryViewCurveKindReadsBack) {
    // An oblique view of the bracket: segments, arcs, elliptical arcs and the
    // splines of its fillet's run-outs.
    KoViewCamera oblique;
    oblique.eye = {100, -80, 120};
    oblique.target = {30, 20, 20};
    oblique.up = {0, 0, 1};
    KoHiddenLineBlock block;
    ASSERT_EQ(KoViewProjector(oblique).project(readExample("lbracket.kmodel").bodies, block.curves),
              KoKernel::Status::kOk);
    std::set<KoGe::EntityId> kinds;
    for (const KoProjectedCurve& c : block.curves)
        kinds.insert(c.curve->type());
    // If the view gave nothing but segments, the comparison below would prove little, so an
    // elliptical arc has to be present too.
    EXPECT_TRUE(kinds.count(KoGe::kLineSeg3d) && kinds.count(KoGe::kEllipArc3d));
    KoHiddenLineBlock read;
    ASSERT_EQ(readInto(bytesOf(block), read), KoKernel::Status::kOk);
    ASSERT_EQ(read.curves.size(), block.curves.size());
    // sameCurve answers false for a kind it doesn't list, so a new kind of projected curve fails
    // here until it gets a case there.
    for (std::size_t i = 0; i < block.curves.size(); ++i)
        EXPECT_TRUE(sameCurve(*read.curves[i].curve, *block.curves[i].curve)) << i;
}

} // namespace

/*
 * Gives the record readers images that are cut, inconsistent or of an unknown kind, and checks
 * what they leave behind. Each image is read through a cursor bounded to its length. The tests
 * then look at two things together: the state of the destination and whether the cursor reports
 * failure. An unknown curve kind is the one case where the cursor must stay usable.
 */
#include "RecordSamples.h"

#include "koge/KoGeNurbCurve3d.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/StringRecords.h"
#include "server/kobk/ViewRecords.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts announce more than the image holds: nothing is allocated for them,
// the cursor reports the cut and the destination keeps what it had.
struct HostileCount {
    const char* name;
    Bytes image;
    std::function<bool(kobk::ByteCursor&)> readKeepsDestination;
};

// A little-endian count of 4294967295, followed by only four bytes.
const Bytes kHugeCount{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 'b', 0};

std::vector<HostileCount> hostileCounts() {
    return {
        {"String", kHugeCount,
         [](kobk::ByteCursor& c) {
             std::wstring text = L"kept";
             kobk::readString(c, text);
             return text == L"kept";
         }},
        {"StringList", kHugeCount,
         [](kobk::ByteCursor& c) {
             std::vector<std::wstring> texts{L"kept"};
             kobk::readStringList(c, texts);
             return texts == std::vector<std::wstring>{L"kept"};
         }},
        {"DrawingReferences", Bytes{0x00, 0x00, 0x00, 0x10, 1, 0, 0, 0},
         [](kobk::ByteCursor& c) {
             // The count 0x10000000 asks for 268435456 references with four bytes left. The
             // element already present must survive, so a reader may not clear the vector before
             // it has checked the count.
             std::vector<kobk::DrawingReference> refs(1);
             kobk::readDrawingReferences(c, refs);
             return refs.size() == 1;
         }},
        {"SketchCurves", kHugeCount,
         [](kobk::ByteCursor& c) {
             kobk::ViewSketchGeometries sketch;
             kobk::readViewSketchGeometries(c, sketch);
             return sketch.curves.empty() && sketch.edgeTags.empty();
         }},
        {"ThreadInfoPairs", Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0},
         [](kobk::ByteCursor& c) {
             // The value comes before the count, so it is stored as 1 although the pairs are
             // refused.
             kobk::DVO::ThreadInfo thread;
             kobk::readThreadInfo(c, thread);
             return thread.pairs.empty() && thread.value == 1;
         }},
        {"PolylinePoints", Bytes{40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         [](kobk::ByteCursor& c) {
             KoGeCurve3d* curve = nullptr;
             kobk::readCurve(c, curve);
             return curve == nullptr;
         }},
    };
}

TEST(HostileImage, CountsBeyondTheBytesLeftAreRefused) {
    for (const HostileCount& hostile : hostileCounts()) {
        kobk::ByteCursor cursor(hostile.image.data(), hostile.image.size());
        EXPECT_TRUE(hostile.readKeepsDestination(cursor)) << hostile.name;
        EXPECT_TRUE(cursor.failed()) << hostile.name;
        // A refused read leaves the cursor at the end, so later reads cannot start in the middle
        // of a bad record.
        EXPECT_EQ(cursor.position(), hostile.image.size()) << hostile.name;
    }
}

TEST(HostileImage, InconsistentNurbsGivesNoCurve) {
    // Degree 3 with two control points and three knots.
    kobk::ByteCursor out;
    // No field is cut here; the numbers do not fit together. Degree 3 needs at least four control
    // points, and two points would call for 2 + 3 + 1 = 6 knots.
    out.write(std::uint32_t{42});
    out.write(std::uint32_t{3});
    out.write(std::uint32_t{0});
    out.write(std::uint32_t{3});
    for (double knot : {0.0, 0.5, 1.0})
        out.write(knot);
    out.write(std::uint32_t{2});
    for (int i = 0; i < 6; ++i)
        out.write(1.0);
    out.write(std::uint32_t{0});
    kobk::ByteCursor in(out.data(), out.size());
    KoGeCurve3d* curve = nullptr;
    kobk::readCurve(in, curve);
    EXPECT_EQ(curve, nullptr);
    EXPECT_TRUE(in.failed());
}

TEST(HostileImage, UnreadFieldsOfACutViewRecordKeepTheirValues) {
    const kobk::ViewData full = kobktest::fullViewData();
    kobk::ByteCursor out;
    kobk::writeViewData(out, full);
    // Cut inside the eye point: flags to weldment instance id arrive, the rest does not.
    kobk::ByteCursor in(out.data(), 50);
    kobk::ViewData read;
    read.fullFileName = L"untouched";
    kobk::readViewData(in, read);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(read.flags, full.flags);
    EXPECT_EQ(read.weldmentInstanceId, full.weldmentInstanceId);
    // The eye starts at byte 40, so its x is complete at byte 50 and its y is cut. The default is
    // expected for all of it: a point is stored whole or not at all.
    EXPECT_EQ(read.eye, kobk::ViewData().eye);
    EXPECT_EQ(read.fullFileName, L"untouched");
    EXPECT_EQ(read.carriedValue2, 2u);
}

TEST(HostileImage, UnsupportedCurveKindLeavesTheDestinationAndReadingGoesOn) {
    const Bytes image{77, 0, 0, 0, 15, 0, 0, 0};
    kobk::ByteCursor cursor(image.data(), image.size());
    // Address 8 is a marker, compared but not dereferenced. It tells an untouched pointer from one
    // set to null.
    KoGeCurve3d* first = reinterpret_cast<KoGeCurve3d*>(8);
    kobk::readCurve(cursor, first);
    EXPECT_EQ(first, reinterpret_cast<KoGeCurve3d*>(8));
    KoGeCurve3d* second = reinterpret_cast<KoGeCurve3d*>(8);
    // Kind 77 took its own four bytes only, so this read starts at kind 15, a null curve, which
    // does overwrite the marker.
    kobk::readCurve(cursor, second);
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(cursor.failed());
}

} // namespace

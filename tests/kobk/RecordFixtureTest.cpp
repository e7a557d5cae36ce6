// The byte image of every sample record, written out here by hand from the
// byte format and never produced by the codec. The model server speaks the
// same codec, so a round trip would pass with two fields swapped or a field
// of the wrong width; these fixtures do not: every field of a sample holds a
// value of its own. Each writer must produce its image byte for byte, and
// each reader must take the sample back from it and use all of it.

#include "RecordSamples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An expected image, field by field: little-endian integers, IEEE 754 reals,
// texts as a 32-bit count of UTF-16 code units and the units. The geometry
// library's fields go through the filer, whose boolean is four bytes.
class Image {
public:
    Image& u8(std::uint8_t value) { return little(value, 1); }
    Image& u32(std::uint32_t value) { return little(value, 4); }
    Image& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    Image& u64(std::uint64_t value) { return little(value, 8); }
    Image& boolean(bool value) { return u32(value ? 1 : 0); }
    Image& reals(std::initializer_list<double> values) {
        for (double value : values)
            u64(std::bit_cast<std::uint64_t>(value));
        return *this;
    }
    Image& text(std::u16string_view units) {
        u32(static_cast<std::uint32_t>(units.size()));
        for (char16_t unit : units)
            little(unit, 2);
        return *this;
    }
    Image& texts(std::initializer_list<std::u16string_view> list) {
        u32(static_cast<std::uint32_t>(list.size()));
        for (std::u16string_view units : list)
            text(units);
        return *this;
    }
    Image& then(const Image& other) {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
        return *this;
    }
    const Bytes& bytes() const { return mBytes; }

private:
    Image& little(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            mBytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }

    Bytes mBytes;
};

// Curve records: the kind, then the fields of the sample curves of
// kobktest::everyCurveKind, in that order.
Image circularArc() {
    return Image().u32(11).reals({1, 2, 3, 0, 0, 1, 1, 0, 0, 2.5, 0.25, 3.0});
}
Image ellipticalArc() {
    return Image().u32(17).reals({-1, 0, 4, 1, 0, 0, 0, 1, 0, 5.0, 2.0, 0.5, 2.5});
}
Image line() {
    return Image().u32(19).reals({0, 1, 0, 1, 1, 0});
}
Image lineSegment() {
    return Image().u32(23).reals({1, 1, 1, 9, 8, 7});
}
Image polyline() {
    return Image().u32(40).u32(4).reals({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 2});
}
Image nurbsCurve() {
    return Image()
        .u32(42)
        .u32(2)
        .boolean(true)
        .u32(7)
        .reals({0, 0, 0, 0.5, 1, 1, 1})
        .u32(4)
        .reals({0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 1})
        .u32(4)
        .reals({1.0, 0.5, 0.75, 1.0});
}

// Every kind that travels, then a null curve (kind 15) and one of a kind
// that does not travel (its kind alone).
Image curveList() {
    return Image()
        .then(circularArc())
        .then(ellipticalArc())
        .then(line())
        .then(lineSegment())
        .then(polyline())
        .then(nurbsCurve())
        .u32(15)
        .u32(99);
}

Image modelRepInfos() {
    return Image()
        .texts({u"Master", u"View 1"})
        .text(u"View 1")
        .texts({u"Master", u"Open", u"Closed"})
        .text(u"Closed")
        .texts({u"All"})
        .text(u"All");
}

Image threadInfo() {
    return Image()
        .u32(0xCAFE)
        .u32(2)
        .u32(1)
        .u32(2)
        .u32(3)
        .u32(0xFFFFFFFF)
        .reals({4, 5, 6, 0, 0, -1});
}

std::map<std::string, Image> fixtures() {
    std::map<std::string, Image> images;
    images["ViewData"] = Image()
                             .u64(0x8000001000000001ull)   // flags
                             .u8(0x11)                     // view style
                             .u8(0x12)                     // reference treatment
                             .u8(0xAB)                     // first carried value
                             .u8(0x13)                     // section standard parts
                             .u8(0x14)                     // justification
                             .u8(4)                        // view type: projected
                             .u8(0x15)                     // orientation
                             .u32(0x2000000)               // weldment group, four bytes
                             .u8(0x16)                     // reference data state
                             .reals({0.125, 3.5})          // scale, reference margin
                             .u32(0xDEADBEEF)              // weldment instance id
                             .reals({1, 2, 3})             // eye
                             .reals({-1, -2, -3})          // target
                             .reals({0.25, 0.5, 0.75})     // up direction
                             .reals({100.5, 200.25, -7.5}) // centre
                             .text(u"carried \U0001F600")
                             .text(u"C:\\Models\\Gear\u00e9.ipt")
                             .text(u"Design A")
                             .text(u"LOD 2")
                             .text(u"Member-1")
                             .text(u"Open")
                             .text(u"Explode")
                             .text(u"Weld 3")
                             .reals({12.75}) // section depth
                             .u8(0x17)       // section participation
                             .u8(0x18)       // section constraint
                             .u8(1)          // detail fence: rectangular
                             .u8(0x7F);      // second carried value
    images["ModelRepInfos"] = modelRepInfos();
    images["ViewSourceDocInfo"] = Image()
                                      .u32(0x80000044) // assembly, weldment, bit 31
                                      .texts({u"Explode 1", u""})
                                      .text(u"Explode 1")
                                      .texts({u"M1", u"M2", u"M3"})
                                      .text(u"M2")
                                      .texts({u"Welds"})
                                      .then(modelRepInfos());
    images["DrawingReferences"] = Image()
                                      .u32(2)
                                      .u32(7)
                                      .text(u"C:\\a.ipt")
                                      .text(u"D:\\old\\a.ipt")
                                      .text(u"Library")
                                      .u32(0xFFFFFFFF)
                                      .text(u"")
                                      .text(u"b")
                                      .text(u"Lib2");
    images["HoleFeatureData"] = Image()
                                    .u32(0x7FF)
                                    .u8(3)   // hole type
                                    .u8(4)   // termination
                                    .u8(255) // units
                                    .text(u"Hole1")
                                    .reals({2.0, 1.27, 2.1, 2.2, 3.1, 3.2, 7.1, 7.2})
                                    .u32(0x12345678) // reserved
                                    .text(u"ANSI Metric M Profile")
                                    .text(u"M10")
                                    .text(u"1.25")
                                    .text(u"6H")
                                    .reals({10.0, 9.8, 8.6, 8.4, 9.2, 9.0, 8.5, 1.5})
                                    .u8(2) // diameter in model
                                    .text(u"M12")
                                    .text(u"M10x1.5")
                                    .reals({3.0}); // depth
    // Depth first, and each pair of diameters maximum first.
    images["ThreadFeatureData"] = Image()
                                      .u32(0xF)
                                      .reals({5.0}) // depth
                                      .u32(99)      // reserved
                                      .u8(1)        // kind
                                      .u8(2)        // mode
                                      .reals({2.0, 1.0, 4.0, 3.0})
                                      .text(u"UNC")
                                      .text(u"1/4")
                                      .text(u"20")
                                      .text(u"2B");
    images["QSKVersion"] = Image().u32(218).u32(7);
    images["Point"] = Image().reals({1.5, -2.25, 1e300});
    images["Point2d"] = Image().reals({-0.5, 7.0});
    images["Vector"] = Image().reals({0.0, -1.0, 0.25});
    images["String"] = Image().text(u"Gr\u00fc\u00dfe \U0001F600");
    images["StringList"] = Image().texts({u"one", u"", u"th\u00e9 \U0001F600"});
    images["ThreadInfo"] = threadInfo();
    // Whole-record lists carry no count.
    images["IdList"] = Image().u64(1).u64(0xFFFFFFFFFFFFFFFFull).u64(42);
    images["DocumentIdList"] = Image().u32(7).u32(0xFFFFFFFF);
    images["PointList"] = Image().reals({1, 2, 3, -4, 5, -6});
    images["SingleId"] = Image().u64(0x0102030405060708ull);
    images["Single32"] = Image().u32(0x0A0B0C0D);
    images["Curve11"] = circularArc();
    images["Curve17"] = ellipticalArc();
    images["Curve19"] = line();
    images["Curve23"] = lineSegment();
    images["Curve40"] = polyline();
    images["Curve42"] = nurbsCurve();
    images["CurveList"] = curveList();
    // Counts in the record: eight curves, then the edge tags, then the vertex tags.
    Image sketch = Image().u32(8).then(curveList());
    sketch.u32(3).i32(5).i32(-6).i32(7).u32(2).i32(-1).i32(2);
    images["ViewSketchGeometries"] = sketch;
    // The reserved words travel as 0 whatever the record holds.
    images["EdgeInfo"] =
        Image().i32(-12).u8(200).u32(0).u32(0).then(lineSegment()).then(threadInfo());
    images["EdgeInfoWithoutThread"] = Image().i32(77).u8(9).u32(0).u32(0).then(circularArc());
    return images;
}

using kobktest::RecordCase;

class RecordFixture : public testing::TestWithParam<RecordCase> {
protected:
    static const Bytes& fixture() {
        static const std::map<std::string, Image> images = fixtures();
        const auto found = images.find(GetParam().name);
        if (found == images.end()) {
            ADD_FAILURE() << "no hand-written image for " << GetParam().name;
            static const Bytes none;
            return none;
        }
        return found->second.bytes();
    }
};

TEST_P(RecordFixture, WriterProducesTheHandWrittenImage) {
    const Bytes& expected = fixture();
    const Bytes written = kobktest::imageOf(GetParam());
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "first difference at byte " << i;
}

TEST_P(RecordFixture, ReaderTakesTheSampleFromTheHandWrittenImage) {
    const Bytes& image = fixture();
    ASSERT_FALSE(image.empty());
    kobk::ByteCursor cursor(image.data(), image.size());
    EXPECT_TRUE(GetParam().readsBack(cursor));
    EXPECT_FALSE(cursor.failed());
    EXPECT_EQ(cursor.position(), image.size());
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, RecordFixture, testing::ValuesIn(kobktest::recordCases()),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return info.param.name;
                         });

} // namespace

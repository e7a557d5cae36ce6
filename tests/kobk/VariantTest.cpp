/*
 * Checks both directions of passing records through a VARIANT. toVariant puts the image of a list
 * or record into a one-dimensional byte array, and readReply hands such an array to a reader and
 * turns the outcome into an HRESULT. Expected bytes are either written out by hand or produced by
 * writing the same record into a ByteCursor. ScopedVariant holds each VARIANT and clears it at the
 * end of its scope, so a test that alters a type tag has to put it back first.
 */
#include "RecordSamples.h"

#include "requests/kobk/ViewSketchGeometries.h"
#include "server/kobk/Variant.h"
#include "server/kobk/ViewRecords.h"

#include <gtest/gtest.h>

namespace {

// Owns a VARIANT for one test.
struct ScopedVariant {
    VARIANT value;
    ScopedVariant() { VariantInit(&value); }
    ~ScopedVariant() { VariantClear(&value); }
};

// Copies the array's content out for comparison. The bound of the single dimension counts
// elements, which equals the byte count only because each element is one byte.
std::vector<std::uint8_t> arrayBytes(const VARIANT& v) {
    EXPECT_EQ(v.vt, VT_ARRAY | VT_UI1);
    LONG lower = -1;
    EXPECT_EQ(SafeArrayGetLBound(v.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 0);
    const auto* data = static_cast<const std::uint8_t*>(v.parray->pvData);
    return {data, data + v.parray->rgsabound[0].cElements};
}

TEST(ToVariant, EmptyListsLeaveTheVariantEmpty) {
    ScopedVariant ids, docs, points, curves;
    // An empty list is a success that sends no array at all, not an array of length zero.
    EXPECT_EQ(kobk::toVariant(kobk::IdList{}, ids.value), S_OK);
    EXPECT_EQ(kobk::toVariant(kobk::DocumentIdList{}, docs.value), S_OK);
    EXPECT_EQ(kobk::toVariant(kobk::PointList{}, points.value), S_OK);
    EXPECT_EQ(kobk::toVariant(kobk::CurveList{}, curves.value), S_OK);
    for (const ScopedVariant* v : {&ids, &docs, &points, &curves})
        EXPECT_EQ(v->value.vt, VT_EMPTY);
}

TEST(ToVariant, RecordsBecomeByteArraysWithTheirImage) {
    ScopedVariant ids;
    // Each id takes eight bytes, lowest byte first, and no count precedes them: 1 starts with its
    // 1, the second id ends with its 2, 16 bytes in all.
    ASSERT_EQ(kobk::toVariant(kobk::IdList{1, 0x0200000000000000ull}, ids.value), S_OK);
    EXPECT_EQ(arrayBytes(ids.value),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));

    // A sketch is a record with counts, not a list: empty, it still travels.
    ScopedVariant sketch;
    ASSERT_EQ(kobk::toVariant(kobk::ViewSketchGeometries{}, sketch.value), S_OK);
    EXPECT_EQ(arrayBytes(sketch.value), std::vector<std::uint8_t>(12, 0));

    ScopedVariant view;
    const kobk::ViewData data = kobktest::fullViewData();
    ASSERT_EQ(kobk::toVariant(data, view.value), S_OK);
    kobk::ByteCursor cursor;
    kobk::writeViewData(cursor, data);
    EXPECT_EQ(arrayBytes(view.value),
              std::vector<std::uint8_t>(cursor.data(), cursor.data() + cursor.size()));
}

TEST(ToVariant, AValueThatDoesNotFitSendsNoArray) {
    ScopedVariant v;
    kobk::ViewData data;
    // 256 is the first value that needs more than eight bits. The whole record is refused, and the
    // error goes out twice: as the return value and inside the VARIANT.
    data.detailFenceType = kobk::ViewEnums::EDetailViewFenceType{256};
    EXPECT_EQ(kobk::toVariant(data, v.value), E_INVALIDARG);
    EXPECT_EQ(v.value.vt, VT_ERROR);
    EXPECT_EQ(v.value.scode, E_INVALIDARG);
}

TEST(ReadReply, NoArrayEmptyArrayCutImageAndWholeImage) {
    kobk::ViewData record;
    // A value the reader would overwrite, so the first check can show that a reply without an
    // array leaves the record untouched.
    record.scale = 9.0;
    const auto readView = [&](kobk::ByteCursor& c) { kobk::readViewData(c, record); };

    ScopedVariant none;
    EXPECT_EQ(kobk::readReply(none.value, readView), S_OK);
    EXPECT_EQ(record.scale, 9.0);

    ScopedVariant empty;
    empty.value.vt = VT_ARRAY | VT_UI1;
    empty.value.parray = SafeArrayCreateVector(VT_UI1, 0, 0);
    // An array of no bytes is not the same as no array: it fails, and with another code than a
    // damaged image.
    EXPECT_EQ(kobk::readReply(empty.value, readView), E_FAIL);

    ScopedVariant whole;
    ASSERT_EQ(kobk::toVariant(kobktest::fullViewData(), whole.value), S_OK);
    EXPECT_EQ(kobk::readReply(whole.value, readView), S_OK);
    EXPECT_EQ(record, kobktest::fullViewData());

    // Only the bound shrinks, the memory stays. The reader is therefore held to the declared
    // length and misses the last byte.
    whole.value.parray->rgsabound[0].cElements -= 1;
    EXPECT_EQ(kobk::readReply(whole.value, readView), kobk::kMalformedRecord);

    ScopedVariant words;
    words.value.vt = VT_ARRAY | VT_I4;
    words.value.parray = SafeArrayCreateVector(VT_I4, 0, 2);
    EXPECT_EQ(kobk::readReply(words.value, readView), kobk::kMalformedRecord);

    // Bytes declared as another type, or an array whose own element type is
    // another than its one-byte elements.
    for (const auto& [declared, held] : {std::pair<int, int>{VT_ARRAY | VT_I4, VT_UI1},
                                         std::pair<int, int>{VT_ARRAY | VT_UI1, VT_I2}}) {
        // The first pair changes only the VARIANT's tag, the second only the array's. Both must
        // say bytes, even though the content is a whole valid image.
        ScopedVariant mislabelled;
        ASSERT_EQ(kobk::toVariant(kobktest::fullViewData(), mislabelled.value), S_OK);
        mislabelled.value.vt = static_cast<VARTYPE>(declared);
        mislabelled.value.parray->vt = static_cast<VARTYPE>(held);
        EXPECT_EQ(kobk::readReply(mislabelled.value, readView), kobk::kMalformedRecord)
            << declared << " holding " << held;
        mislabelled.value.vt = VT_ARRAY | VT_UI1;
        mislabelled.value.parray->vt = VT_UI1; // cleared as what it is
    }
}

} // namespace

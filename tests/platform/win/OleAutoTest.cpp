/*
 * Checks the text conversions and the automation types that pass strings and byte arrays between
 * components. The first tests cover UTF-16, UTF-8 and case mapping. The later ones use these
 * conversions to fill and read BSTRs, and follow who owns a string or an array as it is copied,
 * stored and freed.
 */
#include "win/OleAuto.h"
#include "win/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, RoundTripsOutsideTheBasicPlane) {
    const std::wstring text = L"A\u00e9\u4e2d\U0001F600";
    const std::u16string units = win::toUtf16(text);
    // Three characters of one unit each and one of two make five.
    ASSERT_EQ(units.size(), 5u); // the last character takes a surrogate pair
    EXPECT_EQ(win::fromUtf16(units), text);
    EXPECT_EQ(win::fromUtf8(win::toUtf8(text)), text);
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    // The first half of a surrogate pair with nothing after it.
    EXPECT_EQ(win::fromUtf16(std::u16string(1, u'\xD800')), L"\uFFFD");
    EXPECT_EQ(win::fromUtf8("\xC3"), L"\uFFFD");           // cut-off sequence
    EXPECT_EQ(win::fromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD"); // overlong form
}

TEST(CaseMapping, IsLocaleIndependentBeyondAscii) {
    struct Case {
        wchar_t lower, upper;
    };
    // The distance between the cases varies: 32 for a, but 121 from U+00FF to U+0178. Nor is the
    // lower case always the odd code, as U+0101 and U+013A show.
    const Case cases[] = {{L'a', L'A'},           {L'\u00fc', L'\u00dc'}, {L'\u00ff', L'\u0178'},
                          {L'\u0101', L'\u0100'}, {L'\u013a', L'\u0139'}, {L'\u017e', L'\u017d'},
                          {L'\u03b1', L'\u0391'}, {L'\u0436', L'\u0416'}, {L'\u0451', L'\u0401'}};
    for (const Case& c : cases) {
        EXPECT_EQ(win::toUpper(c.lower), c.upper) << static_cast<int>(c.lower);
        EXPECT_EQ(win::toLower(c.upper), c.lower) << static_cast<int>(c.upper);
    }
    // No case pair: unchanged either way.
    for (wchar_t c : {L'1', L'\u00f7', L'\u00d7', L'\u00df', L'\u4e2d'}) {
        EXPECT_EQ(win::toUpper(c), c);
        EXPECT_EQ(win::toLower(c), c);
    }
    EXPECT_TRUE(win::equalsNoCase(L"Stra\u00dfe \u00dcber", L"STRA\u00dfE \u00fcBER"));
}

TEST(Bstr, CarriesLengthAndUtf16Text) {
    BSTR b = win::allocBstr(L"Part\U0001F600");
    ASSERT_NE(b, nullptr);
    // The length counts UTF-16 units: four letters and a surrogate pair.
    EXPECT_EQ(SysStringLen(b), 6u);
    EXPECT_EQ(win::bstrToWide(b), L"Part\U0001F600");
    SysFreeString(b);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(win::bstrToWide(nullptr), L"");
}

TEST(SafeArray, ByteVectorInVariantIsCopiedAndCleared) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
    ASSERT_NE(v.parray, nullptr);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(v.parray, &data), S_OK);
    static_cast<BYTE*>(data)[2] = 7;
    EXPECT_NE(SafeArrayDestroy(v.parray), S_OK) << "a locked array must not be destroyed";
    // Releases the lock, without which the array could not be destroyed at the end.
    SafeArrayUnaccessData(v.parray);

    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
    BYTE third = 0;
    LONG index = 2;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &third), S_OK);
    EXPECT_EQ(third, 7);
    // The three elements have the indexes 0 to 2, so 3 is out of range.
    index = 3;
    EXPECT_NE(SafeArrayGetElement(copy.parray, &index, &third), S_OK);
    VariantClear(&copy);
    VariantClear(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(SafeArray, BstrElementsAreOwnedByTheArray) {
    SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, 2);
    BSTR name = win::allocBstr(L"model.kpm");
    LONG index = 1;
    ASSERT_EQ(SafeArrayPutElement(a, &index, name), S_OK);
    // The array has its own copy, so the element outlives this string. Reading it gives another
    // copy, which the caller frees.
    SysFreeString(name);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(a, &index, &out), S_OK);
    EXPECT_EQ(win::bstrToWide(out), L"model.kpm");
    SysFreeString(out);
    LONG upper = -1;
    // Dimensions count from 1, and two elements starting at 0 end at 1.
    SafeArrayGetUBound(a, 1, &upper);
    EXPECT_EQ(upper, 1);
    SafeArrayDestroy(a);
}

/*
 * Checks how KoString formats, compares and converts text, and how KoArray grows, shrinks and
 * fills its elements.
 */
#include "kout/KoString.h"
#include "kout/KoArray.h"

#include <gtest/gtest.h>

TEST(KoStringFormat, FollowsHostConventionsInTheCLocale) {
    EXPECT_EQ(KoString::format(L"%d views", 3).str(), L"3 views");
    // 2.50 takes four characters, so the width of 5 adds one leading space.
    EXPECT_EQ(KoString::format(L"[%5.2f]", 2.5).str(), L"[ 2.50]");
    EXPECT_EQ(KoString::format(L"%g", 0.125).str(), L"0.125");
    EXPECT_EQ(KoString::format(L"%s!", L"wide text").str(), L"wide text!"); // %s is wide
    EXPECT_EQ(KoString::format(L"%x/%X", 255u, 255u).str(), L"ff/FF");
    EXPECT_EQ(KoString::format(L"100%%").str(), L"100%");
    EXPECT_EQ(KoString::format(L"%c", L'Q').str(), L"Q");
    // 1 << 40 does not fit in 32 bits, so the result is right only if the length modifier is
    // honoured.
    EXPECT_EQ(KoString::format(L"%lld", 1LL << 40).str(), L"1099511627776");
}

TEST(KoString, ComparesExactlyOrWithoutCase) {
    KoString visible(L"Visible");
    EXPECT_FALSE(visible == KoString(L"vIsible"));
    EXPECT_TRUE(visible.equalsNoCase(L"vIsible"));
    EXPECT_LT(KoString(L"abc").compareNoCase(L"ABD"), 0);
    // When one text is the start of the other, the longer one sorts after it.
    EXPECT_GT(KoString(L"abcd").compareNoCase(L"ABC"), 0);
    EXPECT_EQ(KoString(L"viewBase").upper().str(), L"VIEWBASE");
}

TEST(KoString, CarriesTextAboveTheBasicPlaneThroughUtf8AndBstr) {
    KoString text(L"a\U0001F600b");
    // The middle character takes two UTF-16 units, so the BSTR is one unit longer than the three
    // characters written here. The caller frees it.
    EXPECT_EQ(KoString::fromUtf8(text.toUtf8()), text);
    BSTR bstr = text.toBstr();
    EXPECT_EQ(SysStringLen(bstr), 4u); // a, surrogate pair, b
    EXPECT_EQ(win::bstrToWide(bstr), text.str());
    SysFreeString(bstr);
}

TEST(KoArray, GrowsByItsStepAndZeroFillsNewElements) {
    KoArray<int> numbers(0, 8);
    for (int i = 0; i < 9; ++i) {
        numbers.append(i);
    }
    // Nine elements with a step of 8 need two steps, 16 places.
    EXPECT_EQ(numbers.physicalLength(), 16);
    numbers.removeAt(0);
    EXPECT_EQ(numbers[0], 1);
    // After the removal eight elements are left, 1 to 8, so growing to 12 adds four zeros.
    // remove() takes a value, removeAt() an index.
    numbers.setLogicalLength(12);
    EXPECT_EQ(numbers.length(), 12);
    EXPECT_EQ(numbers[11], 0);
    EXPECT_TRUE(numbers.remove(5));
    EXPECT_FALSE(numbers.contains(5));
    EXPECT_THROW(numbers.removeAt(40), std::out_of_range);
}

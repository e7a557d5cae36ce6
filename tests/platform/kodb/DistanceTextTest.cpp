// Distances read and written in the host's decimal, engineering and
// fractional unit modes.

#include "kodb/KoDbDistanceText.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "support/PlatformFixture.h"

#include <cmath>
#include <string>

namespace {

class DistanceText : public PlatformTest {
protected:
    // Returns nothing because the ASSERT macros leave by a plain return. A failure here ends this
    // helper and not the test that called it.
    static void setVariable(const wchar_t* name, std::int16_t value) {
        ASSERT_EQ(
            KoRxVariablesDictionary::get()->getVariable(name)->setValue(KoRbValue::ofShort(value)),
            0);
    }
    static std::wstring written(double value, int mode, int precision) {
        // The text is filled beforehand so that a call that reports success without writing would
        // show in the comparison.
        wchar_t text[128] = L"untouched";
        EXPECT_EQ(kodbRToS(value, mode, precision, text, 128), Vorn::eNormal)
            << value << " mode " << mode;
        return text;
    }
};

TEST_F(DistanceText, ReadsEachModesFormsWhole) {
    struct Case {
        const wchar_t* text;
        int mode;
        double value;
    };
    // Mode 2 is decimal, 3 feet and inches, 5 fractions. A leading minus covers the whole
    // distance: -1'-6" is -(12 + 6) = -18, and -1 1/4 is -1.25, not -0.75.
    const Case cases[] = {
        {L"12.5", 2, 12.5},     {L" -0.25 ", 2, -0.25}, {L"+3", 2, 3.0},      {L".5", 2, 0.5},
        {L"1e3", 2, 1000.0},    {L"2.5E-1", 2, 0.25},   {L"1'-6\"", 3, 18.0}, {L"1'6\"", 3, 18.0},
        {L"1' 6.5", 3, 18.5},   {L"2'", 3, 24.0},       {L"18\"", 3, 18.0},   {L"18", 3, 18.0},
        {L"-1'-6\"", 3, -18.0}, {L"3/4", 5, 0.75},      {L"1 1/2", 5, 1.5},   {L"1-1/2", 5, 1.5},
        {L"-1 1/4", 5, -1.25},  {L"2", 5, 2.0},         {L"0.5", 5, 0.5},
    };
    for (const Case& c : cases) {
        double value = -99.0;
        EXPECT_EQ(kodbDisToF(c.text, c.mode, &value), Vorn::eNormal) << c.mode;
        EXPECT_DOUBLE_EQ(value, c.value) << c.mode;
    }
}

TEST_F(DistanceText, RefusesWhatIsNotADistanceAndLeavesTheValue) {
    struct Case {
        const wchar_t* text;
        int mode;
    };
    // A form counts only in its own mode: "1/2" is refused in mode 2 although mode 5 reads such
    // fractions. The last three are plain numbers refused because of their mode alone.
    const Case cases[] = {
        {L"", 2},      {L"2abc", 2}, {L"inf", 2}, {L"nan", 2},  {L"0x1p3", 2}, {L"1e", 2},
        {L"1e999", 2}, {L"1 2", 2},  {L".", 2},   {L"- 2", 2},  {L"1/2", 2},   {L"1'-", 3},
        {L"1'2'", 3},  {L"\"", 3},   {L"1/0", 5}, {L"1 /2", 5}, {L"1/2/3", 5}, {L"a/b", 5},
        {L"1", 1},     {L"1", 4},    {L"1", 7},
    };
    for (const Case& c : cases) {
        // The value is compared afterwards, since a refused text must leave the caller's number as
        // it was.
        double value = 42.0;
        EXPECT_EQ(kodbDisToF(c.text, c.mode, &value), Vorn::eError) << c.mode;
        EXPECT_EQ(value, 42.0);
    }
    double value = 0.0;
    EXPECT_EQ(kodbDisToF(nullptr, 2, &value), Vorn::eError);
    EXPECT_EQ(kodbDisToF(L"1", 2, nullptr), Vorn::eError);
}

TEST_F(DistanceText, WritesEachModeAtItsPrecision) {
    EXPECT_EQ(written(0.5, 2, 4), L"0.5000");
    // -2.125 is exact in binary and lies midway between -2.12 and -2.13; the tie goes to the even
    // digit.
    EXPECT_EQ(written(-2.125, 2, 2), L"-2.12");
    EXPECT_EQ(written(3.0, 2, 0), L"3");
    EXPECT_EQ(written(18.0, 3, 4), L"1'-6.0000\"");
    EXPECT_EQ(written(6.25, 3, 2), L"0'-6.25\"");
    // 23.999 is 1 foot and 11.999 inches. At one place the inches round to 12.0, which would read
    // 1'-12.0" without the carry.
    EXPECT_EQ(written(23.999, 3, 1), L"2'-0.0\"") << "inches that round to a foot carry";
    EXPECT_EQ(written(-18.0, 3, 0), L"-1'-6\"");
    EXPECT_EQ(written(1.5, 5, 4), L"1 1/2");
    EXPECT_EQ(written(0.75, 5, 3), L"3/4");
    EXPECT_EQ(written(2.0, 5, 4), L"2");
    EXPECT_EQ(written(-1.25, 5, 2), L"-1 1/4");
    // In fractions the precision is a power of two: 2 gives quarters, 0.3 * 4 = 1.2 rounds to 1,
    // hence 1/4. With precision 4, 1.5 is 1 8/16, written reduced as 1 1/2.
    EXPECT_EQ(written(0.3, 5, 2), L"1/4") << "the nearest quarter";
}

TEST_F(DistanceText, ModeAndPrecisionMinusOneAreTheDrawingsCurrentOnes) {
    EXPECT_EQ(written(0.5, -1, -1), L"0.5000") << "decimal, four places by default";
    setVariable(L"LUNITS", 5);
    setVariable(L"LUPREC", 2);
    // The same call now follows LUNITS and LUPREC: 0.5 is 2/4 in quarters, reduced to 1/2. Reading
    // with mode -1 follows LUNITS as well.
    EXPECT_EQ(written(0.5, -1, -1), L"1/2");
    double value = 0.0;
    EXPECT_EQ(kodbDisToF(L"1 1/2", -1, &value), Vorn::eNormal);
    EXPECT_EQ(value, 1.5);
    setVariable(L"LUNITS", 4);
    wchar_t text[16] = L"x";
    EXPECT_EQ(kodbRToS(1.0, -1, -1, text, 16), Vorn::eError)
        << "a mode the host does not have here";
    // The failed call empties the buffer, so the "x" put there before is gone.
    EXPECT_STREQ(text, L"");
}

TEST_F(DistanceText, WritingFailsCleanlyForBadArgumentsAndSmallBuffers) {
    wchar_t text[8] = L"x";
    EXPECT_EQ(kodbRToS(std::nan(""), 2, 4, text, 8), Vorn::eError);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(kodbRToS(1.0, 2, 9, text, 8), Vorn::eError) << "precision above 8";
    EXPECT_EQ(kodbRToS(1.0, 2, -2, text, 8), Vorn::eError);
    // The size counts the closing null: six characters of text and one more make 7, so 6 fails and
    // 7 succeeds.
    EXPECT_EQ(kodbRToS(1.0, 2, 4, text, 6), Vorn::eError) << "\"1.0000\" needs 7 characters";
    EXPECT_EQ(kodbRToS(1.0, 2, 4, text, 7), Vorn::eNormal);
    EXPECT_STREQ(text, L"1.0000");
    // 1e300 has 301 digits before the point, far more than the buffer takes in either mode.
    EXPECT_EQ(kodbRToS(1e300, 2, 4, text, 8), Vorn::eError);
    EXPECT_EQ(kodbRToS(1e300, 5, 4, text, 8), Vorn::eError);
    EXPECT_EQ(kodbRToS(1.0, 2, 4, nullptr, 8), Vorn::eError);
}

} // namespace

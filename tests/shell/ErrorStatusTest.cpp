/*
 * Pins down what KoCv::errorMessage returns for codes inside and outside 1 to 117, and which codes
 * count as success. A table compares exact wording, spelling included, at the edges of the ranges,
 * while a sweep checks the rules that hold across the whole range. Both reach the library through
 * status(), which casts plain integers, so numbers far outside the listed codes can be passed as
 * well.
 */
#include "shell/KoCvErrorStatus.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>

namespace {

const std::wstring kUnknown = L"Corvane Error: Unknown error.";
const std::wstring kPrefix = L"Corvane Error: ";

KoCv::ErrorStatus status(int code) {
    return static_cast<KoCv::ErrorStatus>(code);
}

struct CodeText {
    int code;
    std::wstring text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter, so a failure
// names the code rather than dumping the struct.
void PrintTo(const CodeText& c, std::ostream* out) {
    *out << "code " << c.code;
}

class ErrorMessageOf : public ::testing::TestWithParam<CodeText> {};

TEST_P(ErrorMessageOf, GivesTheSystemsOwnText) {
    EXPECT_EQ(KoCv::errorMessage(status(GetParam().code)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    RangeBoundariesAndOddities, ErrorMessageOf,
    ::testing::Values(CodeText{0, L""}, CodeText{1, L"Corvane Error: General error."},
                      CodeText{10, L"Corvane Error: Fail to get the out of date references."},
                      CodeText{11, L"Fail to get the model bounding box."},
                      CodeText{13, L"Fail to open the cached drawing doc"},
                      CodeText{41, L"Fail to get references info"}, CodeText{42, kUnknown},
                      CodeText{44, kUnknown},
                      CodeText{45, L"Corvane Error: Brisken project setting has something wrong."},
                      CodeText{55, L"Corvane Error: Failed to create Brikesn drawing sheet."},
                      CodeText{61, L"Corvane Error: Unknown error."},
                      CodeText{76, L"Corvane Error: Cannot retrive TransientObjects object."},
                      CodeText{109, kUnknown},
                      CodeText{110, L"Corvane Error: Cannot open Brisken event object."},
                      CodeText{117, L"Corvane Error: Cannot access Corvane ViewRep."},
                      CodeText{118, kUnknown}, CodeText{KoCv::eNeedsModelServer, kUnknown},
                      CodeText{-1, kUnknown}, CodeText{INT_MIN, kUnknown},
                      CodeText{INT_MAX, kUnknown}));

TEST(ErrorMessage, OnlyTheMiddleRangeGoesWithoutPrefixAndNineCodesHaveNoText) {
    const std::set<int> textless{42, 43, 44, 61, 63, 64, 79, 108, 109};
    std::set<std::wstring> seen;
    for (int code = 1; code <= 117; ++code) {
        const std::wstring text = KoCv::errorMessage(status(code));
        // These codes must leave the loop before the prefix check: kUnknown itself starts with
        // kPrefix, so 42 to 44 would fail the rule that 11 to 44 carry no prefix.
        if (textless.contains(code)) {
            EXPECT_EQ(text, kUnknown) << code;
            continue;
        }
        const bool prefixed = text.starts_with(kPrefix);
        EXPECT_EQ(prefixed, code <= 10 || code >= 45) << code;
        // A bare prefix does not count as a text: a prefixed message must be longer than the
        // prefix, another one merely not empty.
        EXPECT_GT(text.size(), prefixed ? kPrefix.size() : 0u) << code;
        EXPECT_NE(text, kUnknown) << code;
        // The insert reports false for a text already in the set, which catches two codes sharing
        // one message.
        EXPECT_TRUE(seen.insert(text).second) << "text of " << code << " repeats another";
    }
}

TEST(ErrorStatus, OnlyZeroIsOk) {
    for (int code : {0, 1, -1, 119, INT_MIN}) {
        EXPECT_EQ(KoCv::IsOk(status(code)), code == 0) << code;
        EXPECT_EQ(KoCv::IsError(status(code)), code != 0) << code;
    }
}

} // namespace

// The exclusion text the ribbon hands back: what it reads, what makes it
// malformed (then nothing changes and no exception leaves the reader), and
// the editor's reading into a view's description.

#include "ViewCompute/KoDvCutBodyTexts.h"
#include "kodb/KoDbDatabase.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Paths = KoDvCutBodyTexts::PathSet;

// A text that must be accepted, with the exact set it must give.
struct ReadCase {
    const char* text;
    Paths paths;
};

// Outside the path elements the reader is lenient: a missing or non-array EXCL gives no paths, a
// bare number in the list counts as an empty path, an object is read through its member values,
// and other members are not checked. Whole-valued reals such as 1e3 are taken as 1000.
TEST(ExclusionReaderTest, ReadsThePathsOfEXCL) {
    const ReadCase cases[] = {
        {R"({"EXCL":[[12,7],[12,9,3]]})", {{12, 7}, {12, 9, 3}}},
        {R"({})", {}},
        {R"({"EXCL":[]})", {}},
        {R"({"EXCL":null})", {}},
        {R"({"EXCL":7})", {}},
        {R"({"EXCL":"12,7"})", {}},
        {R"({"EXCL":[[1,2],[1,2],[1]]})", {{1}, {1, 2}}},
        {R"({"EXCL":[[]]})", {{}}},
        {R"({"EXCL":[5]})", {{}}},
        {R"({"EXCL":{"b":[3],"a":[1,2]}})", {{1, 2}, {3}}},
        {R"({"EXCL":[{"x":5,"y":6}]})", {{5, 6}}},
        {R"({"EXCL":[[18446744073709551615,0]]})", {{18446744073709551615ull, 0}}},
        {R"({"view":3,"EXCL":[[4]],"other":[[-1]]})", {{4}}},
        {R"({"EXCL":[[1e3,2.0]]})", {{1000, 2}}},
        {"{\"EXCL\":[[1]]} // and a comment", {{1}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The old content shows that a successful read replaces the set: "{}" must leave it empty,
        // without {99}.
        Paths paths{{99}};
        ASSERT_TRUE(KoDvCutBodyTexts::readExclusions(c.text, paths));
        EXPECT_EQ(paths, c.paths);
    }
}

// The root must be an object, and each path element a whole number from 0 to 2^64 - 1;
// 18446744073709551616 is one too many. In [[1],[2,-3]] the valid first path must not be kept
// either.
TEST(ExclusionReaderTest, AMalformedTextChangesNothing) {
    // Nesting 5000 deep has to end in a plain false, not in an exception or an exhausted stack.
    const std::string deep = "{\"EXCL\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    const std::string cases[] = {
        "",
        "{",
        "not json",
        "[1]",
        "null",
        "\"EXCL\"",
        "12",
        R"({"EXCL":[[-1]]})",
        R"({"EXCL":[["x"]]})",
        R"({"EXCL":[[1e30]]})",
        R"({"EXCL":[[1.5]]})",
        R"({"EXCL":[[18446744073709551616]]})",
        R"({"EXCL":[[true]]})",
        R"({"EXCL":[[null]]})",
        R"({"EXCL":[[[1]]]})",
        R"({"EXCL":[[{"a":1}]]})",
        R"({"EXCL":[[1],[2,-3]]})",
        deep,
    };
    for (const std::string& text : cases) {
        // Cut short to keep the deep text out of the failure message.
        SCOPED_TRACE(text.substr(0, 40));
        Paths paths{{99}};
        EXPECT_FALSE(KoDvCutBodyTexts::readExclusions(text, paths));
        EXPECT_EQ(paths, (Paths{{99}}));
    }
}

TEST(ExclusionReaderTest, TheEditorsReadingMarksAChangeOnlyForAViewThatExists) {
    KoDbDatabase db;
    KoDbViewRepInfo created;
    created.setExcludedCutBodies({{9}});
    ASSERT_TRUE(KoDvCutBodyTexts::readExclusions(R"({"EXCL":[[2,1]]})", created));
    EXPECT_EQ(created.excludedCutBodies(), (Paths{{2, 1}}));
    EXPECT_FALSE(created.isExcludedCutBodiesChanged()) << "a view being created has no view rep";

    KoDbViewRepInfo edited;
    // The id only has to be non-null for the info to count as an existing view; the test creates
    // no object with this handle.
    edited.setViewRepId(KoDbObjectId(&db, KoDbHandle(0x2a)));
    // A text without EXCL is valid and clears the exclusions. It marks a change even here, where
    // the set was empty before.
    ASSERT_TRUE(KoDvCutBodyTexts::readExclusions("{}", edited));
    EXPECT_TRUE(edited.excludedCutBodies().empty());
    EXPECT_TRUE(edited.isExcludedCutBodiesChanged());

    KoDbViewRepInfo untouched;
    untouched.setViewRepId(KoDbObjectId(&db, KoDbHandle(0x2a)));
    // Setting the paths directly does not raise the change flag, so the last check speaks for the
    // failed read alone.
    untouched.setExcludedCutBodies({{9}});
    EXPECT_FALSE(KoDvCutBodyTexts::readExclusions(R"({"EXCL":[[-1]]})", untouched));
    EXPECT_EQ(untouched.excludedCutBodies(), (Paths{{9}}));
    EXPECT_FALSE(untouched.isExcludedCutBodiesChanged());
}

} // namespace

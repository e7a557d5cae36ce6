#pragma once
// Runs part of a test in a new run of the test program, for behaviour that a
// process shows once (state made at its first use and kept for the process):
// in one process with the other tests, an earlier test may have used it up.
// The part's failures fail the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kotest {

template <class Body>
void inFreshProcess(Body body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // A new run of the program, not a copy of this process with its state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace kotest

#pragma once
// Puts every stand-in back to its start state before each test.

#include <gtest/gtest.h>

#include <string>

namespace kotest {
// Resets the state of every stand-in library.
void resetAll();
// The binary folder (KORV_BIN_DIR, else the test program's folder).
std::string binaryFolder();
} // namespace kotest

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { kotest::resetAll(); }
    void TearDown() override { kotest::resetAll(); }
};

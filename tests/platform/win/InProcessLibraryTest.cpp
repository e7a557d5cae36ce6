/*
 * Registers a set of plain functions as a library inside the process and checks that the usual
 * Windows calls find it by name, hand out its exports alone and refuse to unload it.
 */
#include "win/Library.h"
#include "win/testing.h"

#include <gtest/gtest.h>

namespace {

int gCalls = 0;
void countCall() {
    ++gCalls;
}

class InProcessLibrary : public ::testing::Test {
protected:
    // The registration is global and would otherwise carry over into the next test.
    void TearDown() override { kotest::resetWin(); }
};

TEST_F(InProcessLibrary, IsFoundByNameAndAnswersOnlyItsExports) {
    EXPECT_EQ(GetModuleHandleW(L"KoDim.zmx"), nullptr);
    kotest::addInProcessLibrary(L"KoDim.zmx", {{"KoAnnoMonitorFinishUpdate", countCall}});

    HMODULE module = GetModuleHandleW(L"kodim.ZMX");
    ASSERT_NE(module, nullptr) << "names are compared without case";
    EXPECT_EQ(GetProcAddress(module, "KoAnnoMonitorUpdate"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    FARPROC finish = GetProcAddress(module, "KoAnnoMonitorFinishUpdate");
    ASSERT_NE(finish, nullptr);
    gCalls = 0;
    finish();
    EXPECT_EQ(gCalls, 1);

    // FALSE is the failure answer of this call.
    EXPECT_EQ(FreeLibrary(module), FALSE) << "it has no file to unload";

    kotest::resetWin();
    EXPECT_EQ(GetModuleHandleW(L"KoDim.zmx"), nullptr);
}

} // namespace

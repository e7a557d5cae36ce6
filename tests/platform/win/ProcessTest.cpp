#include "win/Process.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// A started process whose every handle was closed while it ran is reaped
// when it ends: no defunct child stays behind while this process runs.
TEST(ProcessTest, ChildLetGoIsReapedOnceItEnds) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    wchar_t seconds[] = L"0.2";
    ASSERT_TRUE(CreateProcessW(L"/bin/sleep", seconds, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &started));
    const std::filesystem::path entry = "/proc/" + std::to_string(started.dwProcessId);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(entry) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(entry)) << "still there, unreaped";
}

} // namespace

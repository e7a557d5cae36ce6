/*
 * Starts threads through CreateThread and checks their stack size, exit code, handle state and
 * scripted start failures. Probe carries data both ways between a test and its thread: the thread
 * stores the stack size it finds and then waits for the test's event. That wait lets the test
 * examine a thread that is certainly still running before it releases it and examines the finished
 * one.
 */
#include "win/Thread.h"

#include "win/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>

namespace {

struct Probe {
    HANDLE go = nullptr;
    std::atomic<std::size_t> stackBytes{0};
};

DWORD probeStack(void* parameter) {
    auto& probe = *static_cast<Probe*>(parameter);
    pthread_attr_t attributes;
    std::size_t bytes = 0;
    // If the query fails, bytes stays 0 and the lower bound in the test catches it. Attributes
    // that were filled in have to be destroyed again.
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &bytes);
        pthread_attr_destroy(&attributes);
    }
    probe.stackBytes = bytes;
    // Keeps the thread alive until the test has looked at it; after ten seconds it ends anyway.
    WaitForSingleObject(probe.go, 10000);
    return 7;
}

class ThreadTest : public ::testing::Test {
protected:
    void TearDown() override { kotest::resetThreads(); }
};

TEST_F(ThreadTest, RunsWithTheStackAskedAndSignalsItsHandleWhenDone) {
    Probe probe;
    probe.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE thread = CreateThread(nullptr, 0x100000, probeStack, &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(kotest::lastThreadStackSize(), 0x100000u);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // 259 is the code Windows answers for a thread that has not ended, which is why probeStack
    // returns another value.
    EXPECT_EQ(code, 259u) << "still active";
    EXPECT_EQ(kotest::liveThreads(), 1);
    SetEvent(probe.go);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(kotest::liveThreads(), 0);
    EXPECT_GE(probe.stackBytes.load(), 0x100000u);
    // The request was 1 MiB. The range leaves room for rounding up but rules out a common default
    // such as 8 MiB.
    EXPECT_LT(probe.stackBytes.load(), 0x200000u);
    CloseHandle(thread);
    CloseHandle(probe.go);
}

TEST_F(ThreadTest, ScriptedStartFailureHitsTheNthThread) {
    kotest::failThreadStart(2);
    // A lambda without captures converts to the plain function pointer that CreateThread takes.
    auto quick = [](void*) -> DWORD { return 0; };
    const HANDLE first = CreateThread(nullptr, 0, quick, nullptr, 0, nullptr);
    const HANDLE second = CreateThread(nullptr, 0, quick, nullptr, 0, nullptr);
    const HANDLE third = CreateThread(nullptr, 0, quick, nullptr, 0, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    // The scripted failure was used up by the second thread, as the third one shows, so this null
    // comes from the flag.
    EXPECT_EQ(CreateThread(nullptr, 0, quick, nullptr, 4 /* suspended */, nullptr), nullptr);
    for (HANDLE thread : {first, third}) {
        // Waits for the end before closing, so that neither thread is still running when the
        // fixture resets.
        EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
}

} // namespace

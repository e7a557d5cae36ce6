#include "win/Sync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::setObjectNamespace(std::string("sync").append(std::to_string(::getpid())));
    }
    void TearDown() override {
        kotest::resetSync();
        kotest::removeObjectNamespace();
    }
};

TEST_F(SyncTest, NamedEventsKeepTheirModeAndStateAcrossHandles) {
    const HANDLE autoReset = CreateEventW(nullptr, FALSE, TRUE, L"Local\\Auto");
    // Opened, not made again: the creator's mode and state stand.
    const HANDLE again = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Auto");
    ASSERT_TRUE(autoReset && again);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT) << "auto reset took the signal";

    const HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Manual");
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Manual"), nullptr) << "another kind's name";
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    const HANDLE both[2] = {manual, again};
    SetEvent(again);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0) << "lowest index wins";
    for (HANDLE h : {autoReset, again, manual})
        EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local\\Auto"), nullptr)
        << "gone with its last handle";
    EXPECT_FALSE(CloseHandle(autoReset));
}

TEST_F(SyncTest, ThreadWaitingOnAnEventWakesWhenSet) {
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"Local\\Wake");
    DWORD result = WAIT_FAILED;
    std::thread waiter([&] { result = WaitForSingleObject(event, 10000); });
    SetEvent(event);
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST_F(SyncTest, InfiniteWaitStopsAtTheLimitAsAFailure) {
    kotest::setWaitLimit(std::chrono::milliseconds(20));
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST_F(SyncTest, MutexIsRecursiveForItsOwnerOnly) {
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Lock");
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD other = WAIT_FAILED;
    std::thread([&] { other = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex)) << "not owned any more";
    CloseHandle(mutex);
}

TEST_F(SyncTest, MappingIsSharedByNameAndReportsItsSize) {
    const HANDLE created =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, L"Local_Map");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(kotest::mappingSize(L"Local_Map"), 100);
    auto* writer = static_cast<char*>(MapViewOfFile(created, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    std::strcpy(writer, "block");
    const HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Map");
    const auto* reader = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(reader, nullptr);
    EXPECT_STREQ(reader, "block");
    EXPECT_EQ(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 101), nullptr);
    EXPECT_TRUE(UnmapViewOfFile(writer));
    EXPECT_TRUE(UnmapViewOfFile(reader));
    EXPECT_FALSE(UnmapViewOfFile(reader));
    kotest::failSyncObject(L"Local_Map");
    EXPECT_EQ(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Map"), nullptr);
    CloseHandle(created);
    CloseHandle(opened);
    EXPECT_EQ(kotest::mappingSize(L"Local_Map"), -1);
}

} // namespace

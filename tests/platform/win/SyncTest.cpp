/*
 * Exercises the events, mutexes, waits and file mappings of win/Sync.h, within one process and
 * between processes made by fork. SyncTest runs its tests in an object namespace named after the
 * process and removes it at the end. PrivateNamesTest builds on it and also moves TMPDIR, so that
 * a test can plant folders, kill processes that hold objects and look at what is left. The tests
 * observe objects through several handles to one name and through the counters and sizes that the
 * kotest functions report.
 */
#include "win/Sync.h"

#include <gtest/gtest.h>

#include "win/Paths.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The process id keeps test processes that run side by side out of each other's names. It is read
// once in SetUp, so a forked child inherits the parent's namespace and finds the same objects.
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
    // FALSE then TRUE: an auto-reset event that starts signalled.
    const HANDLE autoReset = CreateEventW(nullptr, FALSE, TRUE, L"Local\\Auto");
    // Opened, not made again: the creator's mode and state stand.
    const HANDLE again = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Auto");
    ASSERT_TRUE(autoReset && again);
    // The two handles share one signal, which this wait uses up, so the next one times out. Had
    // the second call's arguments counted, the event would be unsignalled and this wait would
    // already time out.
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT) << "auto reset took the signal";

    const HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Manual");
    // Events and mutexes share one set of names, and an open of the wrong kind fails instead of
    // giving a handle.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Manual"), nullptr) << "another kind's name";
    SetEvent(manual);
    // A manual-reset event is not used up by a wait, so the same wait succeeds twice.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    // Both events are signalled when the wait begins. Choosing the second one would answer
    // WAIT_OBJECT_0 + 1.
    const HANDLE both[2] = {manual, again};
    SetEvent(again);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0) << "lowest index wins";
    // The name Auto has two handles, and both have to be closed before the open below can fail.
    for (HANDLE h : {autoReset, again, manual})
        EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local\\Auto"), nullptr)
        << "gone with its last handle";
    EXPECT_FALSE(CloseHandle(autoReset));
}

TEST_F(SyncTest, ThreadWaitingOnAnEventWakesWhenSet) {
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"Local\\Wake");
    DWORD result = WAIT_FAILED;
    // Either order of the two threads passes: if the event is set before the wait begins, it stays
    // signalled until the waiter takes it. The ten seconds turn a lost wake-up into a failed test
    // instead of a hang.
    std::thread waiter([&] { result = WaitForSingleObject(event, 10000); });
    SetEvent(event);
    // The join makes it valid to read result, which is a plain variable written by the other
    // thread.
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST_F(SyncTest, InfiniteWaitStopsAtTheLimitAsAFailure) {
    kotest::setWaitLimit(std::chrono::milliseconds(20));
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The limit of 20 ms cuts the infinite wait short and reports WAIT_FAILED, which a caller can
    // tell from an ordinary timeout.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_FAILED);
    // 5 ms lies below the limit, so this wait runs out by itself and answers as usual.
    EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST_F(SyncTest, MutexIsRecursiveForItsOwnerOnly) {
    // TRUE makes this thread the owner at once, with a count of 1. The wait below raises it to 2,
    // so two releases succeed and the third finds nothing to release.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Lock");
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD other = WAIT_FAILED;
    // Ownership belongs to a thread, so the wait has to come from another one. Joining in the same
    // statement keeps the mutex held throughout and makes other readable afterwards.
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
    // A length of 0 maps everything from the offset to the end of the mapping.
    auto* writer = static_cast<char*>(MapViewOfFile(created, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    std::strcpy(writer, "block");
    // A second handle, found by name, with a view of its own; the text written through the first
    // view must show up in it.
    const HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Map");
    const auto* reader = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(reader, nullptr);
    EXPECT_STREQ(reader, "block");
    // One byte more than the 100 the mapping holds.
    EXPECT_EQ(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 101), nullptr);
    EXPECT_TRUE(UnmapViewOfFile(writer));
    EXPECT_TRUE(UnmapViewOfFile(reader));
    // The address stopped being a view with the unmap just before, so a second one fails.
    EXPECT_FALSE(UnmapViewOfFile(reader));
    // From here on the name is broken both for new views through a handle that is already open and
    // for opening it again.
    kotest::failSyncObject(L"Local_Map");
    EXPECT_EQ(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Map"), nullptr);
    CloseHandle(created);
    CloseHandle(opened);
    // Both handles are closed by now, and -1 is the answer for a name that no longer exists.
    EXPECT_EQ(kotest::mappingSize(L"Local_Map"), -1);
}

TEST_F(SyncTest, CountsSignalsAndTakingWaitsOfEveryProcess) {
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"Local\\Counted");
    // An auto-reset event holds at most one signal, so these two calls satisfy one wait. The
    // counter still counts both of them.
    SetEvent(event);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "a wait that took nothing";
    // The child ends with _exit, so that it runs none of the parent's exit handlers and does not
    // go on with the test. Its exit code tells whether it could open and set the event.
    const pid_t child = ::fork();
    if (child == 0) {
        const HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local\\Counted");
        ::_exit(opened && SetEvent(opened) ? 0 : 1);
    }
    // Starts at a value that is no success, so a failed fork, after which waitpid(-1) may answer
    // -1 as well, still fails the check of status.
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    const kotest::ObjectCounts counts = kotest::objectCounts(L"Local\\Counted");
    // Two signals from this process and one from the child. Of the two waits, the one that timed
    // out is not counted.
    EXPECT_EQ(counts.signals, 3u);
    EXPECT_EQ(counts.waits, 1u);

    const HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\CountedLock");
    // For a mutex, a release counts as the signal.
    EXPECT_TRUE(ReleaseMutex(mutex));
    const kotest::ObjectCounts lock = kotest::objectCounts(L"Local\\CountedLock");
    EXPECT_EQ(lock.signals, 1u);
    EXPECT_EQ(lock.waits, 1u) << "taken by its creator";
    // A name that was never made answers zero counts.
    EXPECT_EQ(kotest::objectCounts(L"Local\\None").signals, 0u);
    CloseHandle(event);
    CloseHandle(mutex);
}

TEST_F(SyncTest, ViewsAnswerTheirRegionAndFailAloneWhenAsked) {
    // 5000 is no multiple of the usual page sizes, which shows whether sizes and bounds follow the
    // mapping or whole pages.
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 5000, L"Local_Sized");
    const auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    MEMORY_BASIC_INFORMATION region{};
    // Asked about the last byte, the query still answers the start and the full size of the view,
    // not those of the page that holds the byte. One byte further, at 5000, it answers 0 although
    // the system's own mapping covers whole pages.
    ASSERT_EQ(VirtualQuery(view + 4999, &region, sizeof region), sizeof region);
    EXPECT_EQ(region.BaseAddress, view);
    EXPECT_EQ(region.RegionSize, 5000u);
    EXPECT_EQ(VirtualQuery(view + 5000, &region, sizeof region), 0u);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_EQ(VirtualQuery(view, &region, sizeof region), 0u) << "unmapped";

    // Unlike failSyncObject above, this leaves opening by name intact and breaks just the view.
    kotest::failMappingView(L"Local_Sized");
    const HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Sized");
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0), nullptr);
    CloseHandle(opened);
    CloseHandle(mapping);
}

TEST_F(SyncTest, ScriptedFailureHitsTheNthUnnamedObjectOnly) {
    // The count covers unnamed objects of both kinds: the event first is number 1 and the mutex
    // second is number 2, which fails. The named event made before them does not count, and the
    // third object succeeds again.
    kotest::failUnnamedSyncObject(2);
    const HANDLE named = CreateEventW(nullptr, FALSE, FALSE, L"Local\\NotCounted");
    const HANDLE first = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const HANDLE second = CreateMutexW(nullptr, FALSE, nullptr);
    const HANDLE third = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_NE(named, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    for (HANDLE h : {named, first, third})
        CloseHandle(h);
}

// Named objects of a namespace in a temporary root of the test's own, so what
// it plants stays apart from the user's.
class PrivateNamesTest : public SyncTest {
protected:
    void SetUp() override {
        // A fresh directory for each test, as with the fixture in PathsTest.cpp.
        std::string pattern = (std::filesystem::temp_directory_path() / "names-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        if (const char* previous = std::getenv("TMPDIR"))
            mPrevious = previous;
        ::setenv("TMPDIR", mRoot.c_str(), 1);
        // Comes after TMPDIR was changed, because the folder of the namespace is derived from it;
        // in the other order it could land in the user's real temporary folder.
        SyncTest::SetUp();
    }
    void TearDown() override {
        // The reverse order of SetUp: the namespace is removed while TMPDIR still leads to it.
        SyncTest::TearDown();
        if (mPrevious.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", mPrevious.c_str(), 1);
        std::filesystem::remove_all(mRoot);
    }

    // Runs body in a child process that then waits to be killed; answers its
    // id once body ran, or 0.
    static pid_t childHolding(void (*body)()) {
        // The pipe tells the parent that body has finished, so a test does not look for objects
        // that are yet to be made.
        int ready[2];
        if (::pipe(ready) != 0)
            return 0;
        const pid_t child = ::fork();
        if (child == 0) {
            body();
            // The result is stored to quiet the warning about ignoring it; if the write fails, the
            // parent gets no byte and the child is not reported as ready.
            [[maybe_unused]] const auto written = ::write(ready[1], "x", 1);
            // The child must not return into the test framework, and it keeps its handles until it
            // is killed.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        // The parent closes its own writing end first. Otherwise the read below would block for
        // good if the child died before it wrote its byte.
        char byte = 0;
        const bool ran = child > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return ran ? child : 0;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close its handles. The waitpid
    // makes sure the process is really gone before the test looks at what it left.
    static void kill(pid_t child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    std::filesystem::path mRoot;
    std::string mPrevious;
};

TEST_F(PrivateNamesTest, FolderPlantedUnderTheNamespacesNameIsRefusedNotUsed) {
    // A fixed name replaces the one from SetUp, so that the folder can be planted before an object
    // needs it.
    kotest::setObjectNamespace("planted");
    const std::filesystem::path planted = win::userTempFolder() + "objects-planted";
    std::filesystem::create_directory(planted);
    ::chmod(planted.c_str(), 0777);
    // The folder is open to everyone with mode 0777, so the answer is the empty path, and the
    // named event below fails instead of being placed elsewhere.
    EXPECT_EQ(win::objectNamespaceFolder(), "");
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, L"Local\\Planted"), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(planted)) << "nothing of ours went into it";
    const HANDLE unnamed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE(unnamed, nullptr) << "objects without a name need no folder";
    CloseHandle(unnamed);
    std::filesystem::remove(planted);
}

// A name planted in shared memory ahead of us, as someone who knows the
// namespace's name would, neither blocks the object nor is taken for it.
TEST_F(PrivateNamesTest, ObjectNameCannotBeSquattedByKnowingTheNamespace) {
    // In this spelling %5c stands for the backslash of the object's name.
    const std::string guessable = "/korv." + std::to_string(::geteuid()) + "." +
                                  win::objectNamespace() + ".sync.Local%5cMine";
    // O_EXCL fails if the name exists already, so the object in the way is certainly the one
    // planted here.
    const int fd = ::shm_open(guessable.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Created signalled, so the wait below succeeds without anyone setting the event.
    const HANDLE mine = CreateEventW(nullptr, TRUE, TRUE, L"Local\\Mine");
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(WaitForSingleObject(mine, 0), WAIT_OBJECT_0) << "our own, in its initial state";
    CloseHandle(mine);
    ::shm_unlink(guessable.c_str());
}

// The object goes with its last live holder, however the others ended.
TEST_F(PrivateNamesTest, ObjectGoesWithTheLastLiveHolderAlsoWhenAnotherDiedHoldingIt) {
    // The handle is dropped on purpose: it stays open in the child until the kill, which is the
    // abandoned hold this test is about.
    const pid_t child = childHolding([] {
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, L"Local_Shared");
    });
    ASSERT_NE(child, 0);
    const HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Shared");
    ASSERT_NE(opened, nullptr);
    kill(child);
    // The creator is dead, but the handle opened here still keeps the mapping.
    EXPECT_EQ(kotest::mappingSize(L"Local_Shared"), 64);
    // This was the last live handle; the dead child's hold must not count as one.
    CloseHandle(opened);
    EXPECT_EQ(kotest::mappingSize(L"Local_Shared"), -1);
}

TEST_F(PrivateNamesTest, StaleObjectsAreRemovedAndHeldOnesKept) {
    const HANDLE held =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, L"Local_Held");
    // The child becomes a holder of both mappings. After the kill Local_Orphan has a dead holder
    // alone, while Local_Held has a dead one and this live process.
    const pid_t child = childHolding([] {
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, L"Local_Orphan");
        OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_Held");
    });
    ASSERT_NE(child, 0);
    kill(child);
    // A killed holder cleans nothing up, so the mapping stays until the call below looks for such
    // leftovers.
    EXPECT_EQ(kotest::mappingSize(L"Local_Orphan"), 16) << "nobody has let go of it";
    win::removeStaleObjects();
    EXPECT_EQ(kotest::mappingSize(L"Local_Orphan"), -1);
    EXPECT_EQ(kotest::mappingSize(L"Local_Held"), 32);
    // Closing the one live handle is enough, although the killed child had opened this mapping
    // too.
    CloseHandle(held);
    EXPECT_EQ(kotest::mappingSize(L"Local_Held"), -1);
}

// An object still held when its namespace is removed, and a view of it,
// let go later: the folder, its key and its lock stay gone.
TEST_F(PrivateNamesTest, ObjectsLetGoAfterTheirNamespaceWentBringNoFolderBack) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Late");
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, L"Local_Late");
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_TRUE(event && mapping && view);
    // Noted while the namespace still exists, so that the checks after its removal need not ask
    // for the folder again.
    const std::filesystem::path folder = win::objectNamespaceFolder();
    kotest::removeObjectNamespace();
    ASSERT_FALSE(std::filesystem::exists(folder));
    // The view and both handles are let go after the folder is gone, the point at which a careless
    // cleanup would create it anew.
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);
    CloseHandle(event);
    EXPECT_FALSE(std::filesystem::exists(folder));
    // TearDown makes this call once more, so it has to do no harm when there is nothing to remove.
    kotest::removeObjectNamespace();
    EXPECT_FALSE(std::filesystem::exists(folder)) << "removing no namespace makes none";
}

} // namespace

/*
 * Checks the shared list behind KoCv::errorStack(), from one thread and from several, and how it
 * works together with ErrorScope. addError appends failures in order and drops successes, and
 * removeErrors takes out one code. Opening an outermost scope empties the list, while closing it
 * leaves the records there, so a test can still read them after the scope has ended.
 */
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorScope.h"

#include "TempFolderFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using KoCv::ErrorRecord;

class ErrorList : public TempFolderFixture {};

TEST_F(ErrorList, KeepsFailuresOnlyInRecordingOrder) {
    KoCv::addError(KoCv::eOk, "BrkAppMgr", 1);
    KoCv::addError(KoCv::eGeneralError, "BrkAppMgr", 2);
    KoCv::addError(KoCv::errorStack(), {KoCv::eActivateSheetFailed, "BdrWrapper", 3});
    EXPECT_EQ(KoCv::errorStack().records(),
              (std::vector<ErrorRecord>{{KoCv::eGeneralError, "BrkAppMgr", 2},
                                        {KoCv::eActivateSheetFailed, "BdrWrapper", 3}}));
    EXPECT_TRUE(KoCv::errorStack().contains(KoCv::eActivateSheetFailed));
    EXPECT_FALSE(KoCv::errorStack().contains(KoCv::eOk));
}

// Outside any scope nothing dumps or clears the list: it keeps the newest.
TEST_F(ErrorList, RecordsOutsideAnyScopeAreBounded) {
    const int extra = 10;
    for (int line = 1; line <= static_cast<int>(KoCv::ErrorList::kMaxRecords) + extra; ++line)
        KoCv::addError(KoCv::eGeneralError, "BrkAppMgr", line);
    const std::vector<ErrorRecord> records = KoCv::errorStack().records();
    ASSERT_EQ(records.size(), KoCv::ErrorList::kMaxRecords);
    EXPECT_EQ(records.front().line, extra + 1);
    EXPECT_EQ(records.back().line, static_cast<int>(KoCv::ErrorList::kMaxRecords) + extra);
}

TEST_F(ErrorList, RemovingACodeKeepsTheOthersInOrder) {
    KoCv::ErrorList list;
    const auto sourceUnresolved = KoCv::eViewSourceUnresolved;
    for (int line = 1; line <= 5; ++line)
        KoCv::addError(list, {line % 2 ? sourceUnresolved : KoCv::eMemberFileFailed, "f", line});
    KoCv::removeErrors(list, sourceUnresolved);
    EXPECT_EQ(list.records(), (std::vector<ErrorRecord>{{KoCv::eMemberFileFailed, "f", 2},
                                                        {KoCv::eMemberFileFailed, "f", 4}}));
    // Removing a code that is not in the list changes nothing.
    KoCv::removeErrors(list, KoCv::eGeneralError);
    EXPECT_EQ(list.records().size(), 2u);
}

// Worker threads of a transfer record failures while the main thread holds
// the command's scope open and reads the list.
TEST_F(ErrorList, ConcurrentAppendsFromWorkersAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 150; // the dump indents each older record one tab more
    {
        // The scope opens before the first worker starts, because its opening empties the list and
        // would otherwise drop their records.
        KoCv::ErrorScope scope;
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([t] {
                // The code 110 + t identifies the thread and the line number counts its appends,
                // which lets the check below follow each thread on its own.
                for (int i = 0; i < kPerThread; ++i)
                    KoCv::addError(static_cast<KoCv::ErrorStatus>(110 + t), "InterProcCommUtil", i);
            });
        // Filtering and reading run against the appends on purpose: a removal that rewrites the
        // list must not lose a record added meanwhile. The code removed is one the workers do not
        // record.
        for (int i = 0; i < 200; ++i) {
            KoCv::removeErrors(KoCv::errorStack(), KoCv::eGeneralError);
            (void)KoCv::errorStack().records();
        }
        // The workers are joined inside the block, so the scope's close sees all their records.
        for (auto& worker : workers)
            worker.join();
    }
    const auto records = KoCv::errorStack().records();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // Threads may interleave freely, but within one code the lines must run 0, 1, 2 and so on.
    std::vector<int> nextLine(kThreads, 0);
    for (const auto& record : records)
        EXPECT_EQ(record.line, nextLine[record.code - 110]++) << "a thread's records reordered";
}

TEST_F(ErrorList, ConcurrentScopesOnSeveralThreadsReturnTheDepthToZero) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                // The nesting depth is shared by the threads, so these pairs overlap with those of
                // the other threads.
                KoCv::ErrorScope outer;
                KoCv::ErrorScope inner;
                KoCv::addError(KoCv::eGeneralError, "BdrBaseRequest", i);
            }
        });
    for (auto& thread : threads)
        thread.join();
    // This record is made with no scope open. If one close had been lost, the next scope would
    // count as an inner one and leave the record in the list.
    KoCv::addError(KoCv::eGeneralError, "BdrBaseRequest", -1);
    KoCv::ErrorScope next;
    EXPECT_TRUE(KoCv::errorStack().empty()) << "a new scope is not the outermost one";
}

} // namespace

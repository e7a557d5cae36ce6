#pragma once
// The process-wide list of recorded failures, oldest first.
//
// Record a failure where it happens, naming the recording source file:
//
//     KoCv::addError(KoCv::eActivateSheetFailed, "BrkDrawingMgrBase", __LINE__);
//
// Worker threads of the shared-memory transfer record failures while the main
// thread holds an error scope open, so every operation takes the list's lock.

#include "shell/KoCvErrorRecord.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace KoCv {

class ErrorList {
public:
    // The list holds at most this many records; a record added to a full list
    // drops the oldest. Records added outside any error scope are never
    // dumped or cleared until a scope opens, and must not pile up meanwhile.
    static constexpr std::size_t kMaxRecords = 1024;

    // A record with code 0 is not stored.
    void add(const ErrorRecord& record);
    // Removes every record with the code; the others keep their order.
    void removeCode(ErrorStatus code);
    void clear();

    bool contains(ErrorStatus code) const;
    bool empty() const;
    // A copy, so the caller reads it without holding the lock.
    std::vector<ErrorRecord> records() const;

private:
    mutable std::mutex mMutex;
    std::vector<ErrorRecord> mRecords;
};

// The process's list, built at its first use.
ErrorList& errorStack();

void addError(ErrorList& list, const ErrorRecord& record);
// Appends to errorStack().
void addError(ErrorStatus code, const char* sourceFile, std::int32_t line);
void removeErrors(ErrorList& list, ErrorStatus code);

} // namespace KoCv

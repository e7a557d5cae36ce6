/*
 * Keeps failures in order of arrival and touches the records only under the list's mutex. The free
 * functions forward to a list; the one that takes a code, a file and a line picks the process-wide
 * list itself.
 */
#include "shell/KoCvErrorList.h"

#include <algorithm>

namespace KoCv {

void ErrorList::add(const ErrorRecord& record) {
    if (IsOk(record.code))
        return;
    std::lock_guard lock(mMutex);
    // Dropping the front before the push keeps the size within the limit: with 1024 records
    // stored, the next one replaces the oldest and the count stays 1024.
    if (mRecords.size() >= kMaxRecords)
        mRecords.erase(mRecords.begin());
    mRecords.push_back(record);
}

void ErrorList::removeCode(ErrorStatus code) {
    std::lock_guard lock(mMutex);
    std::erase_if(mRecords, [code](const ErrorRecord& r) { return r.code == code; });
}

void ErrorList::clear() {
    std::lock_guard lock(mMutex);
    mRecords.clear();
}

bool ErrorList::contains(ErrorStatus code) const {
    std::lock_guard lock(mMutex);
    return std::any_of(mRecords.begin(), mRecords.end(),
                       [code](const ErrorRecord& r) { return r.code == code; });
}

bool ErrorList::empty() const {
    std::lock_guard lock(mMutex);
    return mRecords.empty();
}

std::vector<ErrorRecord> ErrorList::records() const {
    std::lock_guard lock(mMutex);
    // The returned copy is built before the guard unlocks, so no other thread can change the
    // vector halfway through.
    return mRecords;
}

ErrorList& errorStack() {
    // Never destroyed: module-wide objects that end after this function's
    // statics (the application manager closing wrappers left open) still
    // record into it.
    static ErrorList* const list = new ErrorList;
    return *list;
}

void addError(ErrorList& list, const ErrorRecord& record) {
    list.add(record);
}

void addError(ErrorStatus code, const char* sourceFile, std::int32_t line) {
    errorStack().add({code, sourceFile, line});
}

void removeErrors(ErrorList& list, ErrorStatus code) {
    list.removeCode(code);
}

} // namespace KoCv

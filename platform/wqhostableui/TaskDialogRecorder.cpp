/*
 * Holds the single process-wide record of task dialogs, written from two sides. Tests script
 * answers, hidden entries and load failures through kotest; the dialog class asks for these
 * through wqhost::recorder and adds a record for each load. A dialog refers to its record by
 * index, because the log may move as it grows.
 */
#include "TaskDialogRecorder.h"

#include <deque>
#include <map>
#include <set>

namespace {

struct RecorderState {
    std::vector<kotest::TaskDialogRecord> log;
    std::deque<int> answersInOrder;
    std::map<std::wstring, int> answerOfEntry;
    std::set<std::wstring> hiddenEntries;
    std::set<std::wstring> failingEntries;
};

RecorderState& state() {
    static RecorderState recorder;
    return recorder;
}

} // namespace

namespace wqhost::recorder {

bool loadFails(const std::wstring& entry) {
    return state().failingEntries.contains(entry);
}

bool isHidden(const std::wstring& entry) {
    return state().hiddenEntries.contains(entry);
}

std::size_t add(kotest::TaskDialogRecord record) {
    state().log.push_back(std::move(record));
    return state().log.size() - 1;
}

// The pointer holds only until the next add or reset, so look the record up again after running
// foreign code.
kotest::TaskDialogRecord* find(std::size_t index) {
    return index < state().log.size() ? &state().log[index] : nullptr;
}

// An answer set for the entry wins, is not used up and leaves the queue untouched. Otherwise the
// front of the queue is consumed.
int takeAnswer(const std::wstring& entry) {
    if (const auto own = state().answerOfEntry.find(entry); own != state().answerOfEntry.end())
        return own->second;
    if (state().answersInOrder.empty())
        return WqHostTaskDialog::kCancelled;
    const int answer = state().answersInOrder.front();
    state().answersInOrder.pop_front();
    return answer;
}

} // namespace wqhost::recorder

namespace kotest {

void resetTaskDialogs() {
    // Replacing the whole state also covers fields added later.
    state() = RecorderState{};
}

void scriptTaskDialogAnswer(int button) {
    state().answersInOrder.push_back(button);
}

void scriptTaskDialogAnswer(const std::wstring& entry, int button) {
    state().answerOfEntry[entry] = button;
}

void setTaskDialogHidden(const std::wstring& entry, bool hidden) {
    if (hidden)
        state().hiddenEntries.insert(entry);
    else
        state().hiddenEntries.erase(entry);
}

void failTaskDialogLoad(const std::wstring& entry) {
    state().failingEntries.insert(entry);
}

std::vector<TaskDialogRecord> taskDialogLog() {
    return state().log;
}

} // namespace kotest

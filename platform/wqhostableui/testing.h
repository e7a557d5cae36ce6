#pragma once
// Test control of the task dialogs: every load and show goes to one recorder
// that answers scripted buttons.

#include "WqHostTaskDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kotest {

// One load of a task dialog, and its show when it got that far.
struct TaskDialogRecord {
    std::wstring file;
    std::wstring entry;
    std::vector<WqHostTaskDialogKeyValue> keyValues; // copies of the substitutions handed over
    int keyValueCount = 0;                           // the count as passed
    bool loaded = false;
    bool shown = false;
    HWND parent = nullptr;
    WqHostTaskDialogCallback callback = nullptr;
    std::int64_t referenceData = 0;
    int answer = 0;
    // What the callback was told while the dialog was up.
    std::vector<WqHostTaskDialogEventArgs> callbackEvents;
};

// Clears the log, the answers, the hidden entries and the injected failures.
void resetTaskDialogs();

// The answer of the next shown dialog that has no answer of its own; used in
// order. When none is left, a dialog answers WqHostTaskDialog::kCancelled.
void scriptTaskDialogAnswer(int button);
// The answer of every show of the entry, until reset.
void scriptTaskDialogAnswer(const std::wstring& entry, int button);

void setTaskDialogHidden(const std::wstring& entry, bool hidden);
// Loads of the entry fail until reset.
void failTaskDialogLoad(const std::wstring& entry);

std::vector<TaskDialogRecord> taskDialogLog();

} // namespace kotest

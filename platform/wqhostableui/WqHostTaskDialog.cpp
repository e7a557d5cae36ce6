/*
 * Plays a host task dialog without a screen: load files a record with the recorder, and showModal
 * completes that record with the parent, the callback and the scripted answer. The callback, if
 * set before the show, then hears of the creation and of the button press, in that order.
 */
#include "WqHostTaskDialog.h"

#include "TaskDialogRecorder.h"

namespace {

std::wstring textOrEmpty(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

} // namespace

bool WqHostTaskDialog::load(const wchar_t* file, const wchar_t* entryName,
                            const WqHostTaskDialogKeyValue* keyValues, int count) {
    kotest::TaskDialogRecord record;
    record.file = textOrEmpty(file);
    record.entry = textOrEmpty(entryName);
    // The count is kept as passed, even when a null list leaves keyValues empty.
    record.keyValueCount = count;
    if (keyValues != nullptr && count > 0)
        record.keyValues.assign(keyValues, keyValues + count);
    record.loaded = !record.entry.empty() && !wqhost::recorder::loadFails(record.entry);
    // Read before the record is moved into the log.
    const bool loaded = record.loaded;
    const std::size_t index = wqhost::recorder::add(std::move(record));
    // A failed load drops the index of an earlier one, so a later show answers kCancelled instead
    // of showing the old entry.
    mLogIndex = loaded ? std::optional(index) : std::nullopt;
    return loaded;
}

bool WqHostTaskDialog::isHidden(const wchar_t* entryName) {
    return wqhost::recorder::isHidden(textOrEmpty(entryName));
}

void WqHostTaskDialog::setCallback(WqHostTaskDialogCallback callback, std::int64_t referenceData) {
    mCallback = callback;
    mReferenceData = referenceData;
}

int WqHostTaskDialog::showModal(HWND parent) {
    kotest::TaskDialogRecord* record = mLogIndex ? wqhost::recorder::find(*mLogIndex) : nullptr;
    if (record == nullptr)
        return kCancelled;
    record->shown = true;
    record->parent = parent;
    record->callback = mCallback;
    record->referenceData = mReferenceData;
    // The answer is fixed and logged before the callback runs, so the callback cannot change it.
    const int answer = record->answer = wqhost::recorder::takeAnswer(record->entry);
    if (mCallback == nullptr)
        return answer;
    // The stand-in closes on the scripted button whatever the callback answers.
    for (WqHostTaskDialogEventArgs args :
         {WqHostTaskDialogEventArgs{WqHostTaskDialogNotification::Created, 0},
          WqHostTaskDialogEventArgs{WqHostTaskDialogNotification::ButtonClicked, answer}}) {
        // Found anew each time: a callback may open another dialog, which grows the log.
        if (kotest::TaskDialogRecord* current = wqhost::recorder::find(*mLogIndex))
            current->callbackEvents.push_back(args);
        // The log already has its own copy of the event, so changes the callback makes to args do
        // not reach it.
        mCallback(this, &args, mReferenceData);
    }
    return answer;
}

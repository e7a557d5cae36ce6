#pragma once
// A host task dialog: a named entry of a task-dialog file, loaded with its
// substitutions and shown modally. Its answer is the id of the pressed button.

#include "IWqHostActiveTaskDialog.h"
#include "WqHostTaskDialogEventArgs.h"
#include "WqHostTaskDialogKeyValue.h"
#include "win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Called while the dialog is up; the answer is the callback's own.
using WqHostTaskDialogCallback = bool (*)(IWqHostActiveTaskDialog* dialog,
                                          WqHostTaskDialogEventArgs* args,
                                          std::int64_t referenceData);

class WqHostTaskDialog : public IWqHostActiveTaskDialog {
public:
    // The answer of a dialog that was cancelled or could not be shown.
    static constexpr int kCancelled = 2;

    // Loads the entry from the file (null for the host's default file) with
    // count substitutions; a null list counts as none. False when the entry
    // cannot be loaded.
    bool load(const wchar_t* file, const wchar_t* entryName,
              const WqHostTaskDialogKeyValue* keyValues, int count);

    // Whether the user has asked not to see the entry again.
    static bool isHidden(const wchar_t* entryName);

    void setCallback(WqHostTaskDialogCallback callback, std::int64_t referenceData);

    // Shows the loaded entry on the parent (null for none) until a button is
    // pressed; kCancelled when nothing is loaded.
    int showModal(HWND parent);

private:
    std::optional<std::size_t> mLogIndex; // the recorder's entry of the loaded dialog
    WqHostTaskDialogCallback mCallback = nullptr;
    std::int64_t mReferenceData = 0;
};

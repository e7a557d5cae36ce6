/*
 * Records each box in one process-wide state and returns the scripted answer at once, so no caller
 * waits for a user.
 */
#include "win/MessageBox.h"

#include "win/Library.h"
#include "win/Process.h"
#include "win/WinMessage.h"
#include "win/testing.h"

namespace {
struct MessageBoxState {
    std::vector<kotest::MessageBoxRecord> boxes;
    int answer = IDOK;
};

MessageBoxState& state() {
    static MessageBoxState boxes;
    return boxes;
}
} // namespace

int MessageBoxW(HWND, const wchar_t* text, const wchar_t* caption, UINT type) {
    state().boxes.push_back({text ? text : L"", caption ? caption : L"", type});
    return state().answer;
}

namespace kotest {

const std::vector<MessageBoxRecord>& messageBoxes() {
    return state().boxes;
}

void setMessageBoxAnswer(int button) {
    state().answer = button;
}

// Reaches beyond the boxes: it also drops in-process libraries, so their handles are invalid
// afterwards, and clears the last error of the calling thread only.
void resetWin() {
    state().boxes.clear();
    state().answer = IDOK;
    clearLibraryEntryCalls();
    removeInProcessLibraries();
    SetLastError(ERROR_SUCCESS);
    resetInputIdleLimit();
    resetWindowMessages();
}

} // namespace kotest

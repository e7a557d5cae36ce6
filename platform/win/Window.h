#pragma once
// A window of the host's interface, as far as the module handles one: its
// handle, and the main window of the calling interface thread.

#include "win/WinTypes.h"

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND handle) : m_hWnd(handle) {}
    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd = nullptr;
};

namespace win {

// The main window of the calling interface thread; null when it has none.
CWnd* currentThreadMainWindow();
// The host program's interface thread names its main window; null clears it.
void setCurrentThreadMainWindow(CWnd* window);

} // namespace win

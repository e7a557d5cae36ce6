#pragma once
// The host application services as modules reach them: the host's numbered
// functions and its main window.

#include "win/WinTypes.h"

// A host function reached by its number; it takes and answers nothing.
using KoApHostFunction = void (*)();

class KoApHostServices {
public:
    // Leaves the current viewport of a layout for its paper space.
    static constexpr int kLeaveViewportForPaperSpace = 11;

    // Null for a number the host gives no function for.
    KoApHostFunction hostFunction(int number) const;
};

// Null when the host gives no application services.
KoApHostServices* koapHostServices();

// The host's main window (the parent of the host's dialogs); null when it has none.
HWND qdsw_vornMainWnd();

#pragma once
// Window messages as the host's message loop hands them to filters, and the
// two window calls the module makes while a prompt waits: repainting a
// rectangle and giving a window the keyboard focus.

#include "win/WinTypes.h"

#include <vector>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

inline constexpr UINT WM_MOUSEMOVE = 0x200;
inline constexpr UINT WM_LBUTTONDOWN = 0x201;
inline constexpr UINT WM_LBUTTONUP = 0x202;

// FALSE for a null window. A null rectangle stands for the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Answers the window that had the focus before.
HWND SetFocus(HWND window);
HWND GetFocus();

namespace kotest {

struct InvalidatedRect {
    HWND window = nullptr;
    bool whole = false; // a null rectangle
    RECT rect;
    bool erase = false;
};
const std::vector<InvalidatedRect>& invalidatedRects();
// The log and the focus.
void resetWindowMessages();

} // namespace kotest

/*
 * Stands in for the window calls by keeping one process-wide state: a log of repaint requests in
 * call order, and the focused window.
 */
#include "win/WinMessage.h"

namespace {

struct WindowState {
    std::vector<kotest::InvalidatedRect> invalidated;
    HWND focus = nullptr;
};

WindowState& state() {
    static WindowState windows;
    return windows;
}

} // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (window == nullptr)
        return FALSE;
    kotest::InvalidatedRect record;
    record.window = window;
    // With a null rectangle, whole is set and rect keeps its zeros, so readers must test whole
    // first.
    record.whole = rect == nullptr;
    if (rect != nullptr)
        record.rect = *rect;
    record.erase = erase != FALSE;
    state().invalidated.push_back(record);
    return TRUE;
}

HWND SetFocus(HWND window) {
    HWND previous = state().focus;
    state().focus = window;
    return previous;
}

HWND GetFocus() {
    return state().focus;
}

namespace kotest {

// This is the live log, not a copy: later repaint requests and a reset show through the reference.
const std::vector<InvalidatedRect>& invalidatedRects() {
    return state().invalidated;
}

void resetWindowMessages() {
    state() = WindowState();
}

} // namespace kotest

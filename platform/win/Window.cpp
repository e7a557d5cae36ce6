/*
 * Keeps one main-window pointer for each thread; the pointer is borrowed and never deleted here.
 */
#include "win/Window.h"

namespace win {

namespace {
thread_local CWnd* threadMainWindow = nullptr;
} // namespace

CWnd* currentThreadMainWindow() {
    return threadMainWindow;
}

void setCurrentThreadMainWindow(CWnd* window) {
    threadMainWindow = window;
}

} // namespace win

#pragma once
// Threads: started with a stack of the size asked, waitable through their
// handle (signalled once the thread has ended), with their exit code.

#include "win/WinTypes.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

// Creation flags must be 0 (a thread cannot start suspended here); a stack
// size of 0 takes the default. Null when the thread cannot be started.
HANDLE CreateThread(void* security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD creationFlags, DWORD* threadId);
// STILL_ACTIVE (259) while the thread runs, then what its routine returned.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

namespace kotest {

// The nth thread started from now on (from 1) cannot be started.
void failThreadStart(int nth);
// Threads started by CreateThread whose routine has not returned yet.
int liveThreads();
// The stack size asked by the last CreateThread of this process (0 before any).
SIZE_T lastThreadStackSize();
void resetThreads();

} // namespace kotest

#pragma once
// Test control of the Windows layer: recorded message boxes and the library
// loader's log.

#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace kotest {

struct MessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
};

const std::vector<MessageBoxRecord>& messageBoxes();
void setMessageBoxAnswer(int button);

// Every library entry call: {file name, reason}, in order.
struct LibraryEntryCall {
    std::wstring fileName;
    DWORD reason = 0;
};
const std::vector<LibraryEntryCall>& libraryEntryCalls();
void clearLibraryEntryCalls();

// Message boxes, the scripted answer, the entry log and the last error.
// Loaded libraries stay loaded (they may hold live state).
void resetWin();

} // namespace kotest

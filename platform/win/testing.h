#pragma once
// Test control of the Windows layer: recorded message boxes and the library
// loader's log.

#include "win/WinTypes.h"

#include "win/Library.h"

#include <map>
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

// A library the process holds without a file of its own, as a sibling module
// of the host would be: GetModuleHandleW finds it by file name and
// GetProcAddress answers its exports; it cannot be freed.
void addInProcessLibrary(const std::wstring& fileName, std::map<std::string, FARPROC> exports);
void removeInProcessLibraries();

// Message boxes, the scripted answer, the entry log, the last error, the
// in-process libraries and the input-idle limit. Loaded libraries stay
// loaded (they may hold live state).
void resetWin();

} // namespace kotest

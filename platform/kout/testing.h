#pragma once
// Test control of the utility library: printed messages, the resource folder,
// the numbered test table, and the runtime class dictionary.

#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace kotest {

struct PrintedMessage {
    UINT resourceId = 0; // 0: the format was no resource string
    std::wstring format;
    std::vector<std::wstring> arguments;
    std::wstring text; // the formatted output
};

const std::vector<PrintedMessage>& printedMessages();
void clearPrintedMessages();

// Where loadDll looks first for a relative name; empty = no override.
void setResourceFolder(const std::wstring& folder);
// While on, loadDll answers a table made from the named file in which every
// string but a keyword list (a text holding " _ ") reads "[id]" or, with
// conversions, "[id:%d:%s]", so tests assert numbers and arguments.
void useNumberedResourceTable(bool on);
// Number of libraries currently loaded by loadDll.
int loadedResourceLibraries();

// Removes every class registered since start, keeping the host's own classes.
void resetRuntimeClasses();
struct ClassRecord {
    std::wstring name;
    std::wstring parentName;
    bool linked = false; // its parent descriptor is set
    bool builtIn = false;
};
// Every registered class, in registration order.
std::vector<ClassRecord> registeredClasses();
int classHierarchyBuilds();
const std::vector<std::wstring>& abortTexts();

// All of the above.
void resetKout();

} // namespace kotest

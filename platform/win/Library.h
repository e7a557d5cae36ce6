#pragma once
// Loading libraries. A library is a shared object opened with dlopen; when it
// exports "DllMain" (C linkage, LibraryEntry signature) that entry is called
// with process attach after loading and with process detach before the last
// FreeLibrary, as the host's loader does.

#include "win/WinTypes.h"

#include <string>
#include <vector>

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_BAD_FORMAT = 11;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;

using LibraryEntry = BOOL (*)(HINSTANCE module, DWORD reason, void* reserved);
using FARPROC = void (*)();

// Null on failure, with the last error set. Loading a loaded file again counts
// up and answers the same handle.
HMODULE LoadLibraryW(const wchar_t* path);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, const char* name);
// By file name (case-insensitive, with or without folder); null = the program.
HMODULE GetModuleHandleW(const wchar_t* name);
// The full path of a loaded library (null = the program); answers the length
// copied, 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size);
// Stops thread notifications to the library's entry (there are none here).
BOOL DisableThreadLibraryCalls(HMODULE module);

DWORD GetLastError();
void SetLastError(DWORD code);

namespace win {
// Folders of the loaded libraries, newest first (the resource loader searches them).
std::vector<std::wstring> loadedLibraryFolders();
std::wstring programFolder();
} // namespace win

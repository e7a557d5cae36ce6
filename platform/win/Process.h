#pragma once
// Processes: start, open by id, liveness and exit code, the wait for a new
// process's first readiness, and termination. Started processes are real
// child processes; a process handle is waitable (it is signalled at exit).

#include "win/WinTypes.h"

#include <chrono>
#include <string>
#include <vector>

inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
inline constexpr WORD SW_HIDE = 0;
inline constexpr WORD SW_SHOWNORMAL = 1;
inline constexpr DWORD PROCESS_TERMINATE = 0x0001;
inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

struct STARTUPINFOW {
    DWORD cb;
    wchar_t* lpReserved;
    wchar_t* lpDesktop;
    wchar_t* lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Runs the program at applicationName (a path) in currentDirectory (null: the
// caller's), with the caller's environment. The command line, when given, is
// split at spaces into the arguments after the program. No handle is
// inherited whatever inheritHandles says. FALSE when the program cannot run.
BOOL CreateProcessW(const wchar_t* applicationName, wchar_t* commandLine, void* processAttributes,
                    void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    void* environment, const wchar_t* currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation);

// 0 once the process has called win::signalInputIdle, WAIT_TIMEOUT when the
// time ran out, WAIT_FAILED when the process ended first or the handle is bad.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);

// Null when no process has that id.
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
// STILL_ACTIVE while the process runs; its exit code afterwards (128 + the
// signal number for a process killed by a signal). FALSE when the code
// cannot be known (a process that is not our child and has ended).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
DWORD GetCurrentProcessId();

namespace win {
// A started program calls this when it is ready to take requests.
void signalInputIdle();
} // namespace win

namespace kotest {

struct ProcessStart {
    std::wstring applicationName;
    std::wstring currentDirectory;
    bool hadCommandLine = false;
    DWORD creationFlags = 0;
    DWORD startupInfoBytes = 0;
    DWORD startupFlags = 0;
    WORD showWindow = 0;
    DWORD processId = 0; // 0 when the program did not start
};
// The last CreateProcessW call of this process (empty before the first).
ProcessStart lastProcessStart();
// The processes that CreateProcessW started in this process and that still
// run, with the program each runs; ended ones are reaped on the way.
struct StartedProcess {
    DWORD processId = 0;
    std::wstring applicationName;
};
std::vector<StartedProcess> runningStartedProcesses();
void resetProcesses();
// The longest WaitForInputIdle waits, whatever it is asked (by default as asked).
void setInputIdleLimit(std::chrono::milliseconds limit);
void resetInputIdleLimit();

} // namespace kotest

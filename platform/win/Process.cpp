/*
 * Starts programs with fork and exec and presents them as waitable handles. One ProcessState holds
 * what is known of a process, and the handle objects and the table of started children share it.
 * Its refresh method is the one place where the end of a process is noticed and recorded, and
 * waits, exit codes and termination go through it. Readiness of a started program travels through
 * a named event built from its process id, which both sides create or open.
 */
#include "win/Process.h"

#include "win/Sync.h"
#include "win/Utf16.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What is known of one process; shared by every handle to it.
struct ProcessState {
    pid_t pid = 0;
    bool child = false;           // started here, so its exit code can be read
    std::wstring applicationName; // of a child
    // Stays negative when the system gives no descriptor; such a process can still be asked
    // whether it has ended, but not waited for.
    int pidfd = -1;
    // Once set it is never cleared, so refresh does not ask again about a pid that the system may
    // have given to another process.
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    // The wait status of a killed child shows only the signal, so the code the caller asked for is
    // kept here and reported in its place.
    bool terminated = false;
    DWORD terminateCode = 0;
    std::atomic<int> handles{0}; // the open handles to it
    // Guards the end, exit code and termination fields. refresh takes it, so a caller must not
    // hold it when calling refresh.
    std::mutex mutex;

    ~ProcessState() {
        if (pidfd >= 0)
            ::close(pidfd);
    }

    // True once the process has ended; reaps a child.
    bool refresh() {
        std::lock_guard lock(mutex);
        if (ended)
            return true;
        if (child) {
            int status = 0;
            // WNOHANG answers 0 while the child runs; then neither branch below applies and the
            // process counts as running.
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                // An exit with 3 gives 3, and death by signal 11 gives 128 + 11 = 139. A code
                // stored by TerminateProcess comes before both.
                ended = true;
                if (terminated)
                    exitCode = terminateCode;
                else if (WIFEXITED(status))
                    exitCode = static_cast<DWORD>(WEXITSTATUS(status));
                else
                    exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
            } else if (done < 0) {
                ended = true; // reaped elsewhere; the code is lost
                exitCode = 0;
            }
            return ended;
        }
        ended = !alive(pid);
        return ended;
    }

    // Signal 0 only tests that the pid exists, and any error but ESRCH counts as existing. An
    // ended process that is not yet reaped still passes that test, so its state letter is read as
    // well.
    static bool alive(pid_t pid) {
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return false;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may hold a ')' itself, so the last one is
        // sought. In "12 (a) b) Z 1" the state is two characters after it. An unreadable or short
        // text counts as alive.
        const auto close = text.rfind(')');
        return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
    }
};

// A child that runs on when the last handle to it is closed is reaped when
// it ends, as the system frees a process no one holds: no ended process is
// left behind while this one runs.
void reapWhenEnded(std::shared_ptr<ProcessState> state) {
    if (state->refresh() || state->pidfd < 0)
        return;
    // The thread's own reference keeps the state and its descriptor open until the child has been
    // reaped.
    std::thread([state] {
        pollfd watch{state->pidfd, POLLIN, 0};
        // The descriptor turns readable when the process ends, but polling does not reap it, so
        // refresh can still collect the status.
        while (::poll(&watch, 1, -1) < 0 && errno == EINTR) {
        }
        state->refresh();
    }).detach();
}

class ProcessObject : public win::KernelObject {
public:
    explicit ProcessObject(std::shared_ptr<ProcessState> state) : mState(std::move(state)) {
        // Counts handle objects and not references to the state, because the table of children
        // holds a reference as well.
        ++mState->handles;
    }
    ~ProcessObject() override {
        if (--mState->handles == 0 && mState->child)
            reapWhenEnded(mState);
    }
    ProcessObject(const ProcessObject&) = delete;
    ProcessObject& operator=(const ProcessObject&) = delete;
    ProcessState& state() const { return *mState; }

    DWORD tryAcquire() override { return mState->refresh() ? WAIT_OBJECT_0 : WAIT_TIMEOUT; }
    // Each wake, whether from the process, the time limit or a signal, leads back to refresh,
    // which alone decides that the process has ended.
    DWORD waitUntil(win::Deadline deadline) override {
        for (;;) {
            if (mState->refresh())
                return WAIT_OBJECT_0;
            // The cast drops fractions, so less than one millisecond left counts as none.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return WAIT_TIMEOUT;
            if (mState->pidfd < 0)
                return WAIT_FAILED;
            // One millisecond is added to make up for the dropped fraction, and the cap of 1 << 30
            // keeps a long wait within an int.
            pollfd watch{mState->pidfd, POLLIN, 0};
            ::poll(&watch, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30)));
        }
    }

private:
    std::shared_ptr<ProcessState> mState;
};

// Gives the caller a thread handle to close; it carries no state of its own.
class ThreadObject : public win::KernelObject {};

// Guards the three variables below. Where a state's own mutex is needed too, this one is taken
// first, as refresh is called under it.
std::mutex gMutex;
// An ended child stays listed until one of the sweeps at the end of the code finds it; its state
// lives on while handles refer to it.
std::map<pid_t, std::shared_ptr<ProcessState>> gChildren;
kotest::ProcessStart gLastStart;
std::optional<std::chrono::milliseconds> gInputIdleLimit;

// The shorter time wins: asked for 5000 with a limit of 200, the wait is 200. INFINITE is cut down
// in the same way, being the largest DWORD.
DWORD inputIdleWait(DWORD milliseconds) {
    std::lock_guard lock(gMutex);
    if (!gInputIdleLimit)
        return milliseconds;
    return static_cast<DWORD>(std::min<long long>(milliseconds, gInputIdleLimit->count()));
}

int openPidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Splits at white space only; quotes have no meaning, so "b c" in quotes still makes two words.
std::vector<std::string> splitCommandLine(const wchar_t* commandLine) {
    std::vector<std::string> words;
    if (!commandLine)
        return words;
    std::istringstream in(win::toUtf8(commandLine));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Forks and runs the program; the child reports a failed exec through the pipe.
pid_t startChild(const std::string& program, const std::string& directory,
                 const std::vector<std::string>& extraArgs) {
    // The pointers in argv lead into these strings, so the list must be complete before they are
    // taken. Both are built before the fork because the child must not allocate.
    std::vector<std::string> args{program};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        int err = 0;
        // The report end moves to descriptor 3 so that everything from 4 upwards can be closed in
        // one call. If it is 3 already it stays, since dup3 refuses equal numbers.
        if (report[1] != 3 && ::dup3(report[1], 3, O_CLOEXEC) < 0)
            err = errno;
        ::syscall(SYS_close_range, 4u, ~0u, 0u);
        if (!err && !directory.empty() && ::chdir(directory.c_str()) != 0)
            err = errno;
        if (!err) {
            ::execve(argv[0], argv.data(), environ);
            err = errno;
        }
        [[maybe_unused]] auto written = ::write(3, &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return -1;
    }
    int childErr = 0;
    ssize_t got;
    // A successful exec closes the child's end and the read gives 0; a failed one sends its errno.
    // The parent's own copy of the write end had to be closed first, or the end would never show.
    do {
        got = ::read(report[0], &childErr, sizeof childErr);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // The child exits after its report, and no state exists for it yet, so it is reaped here.
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

std::wstring orEmpty(const wchar_t* text) {
    return text ? text : L"";
}

std::wstring inputIdleEventName(DWORD pid) {
    return L"KoWin.InputIdle." + std::to_wstring(pid);
}

} // namespace

BOOL CreateProcessW(const wchar_t* applicationName, wchar_t* commandLine, void*, void*, BOOL,
                    DWORD creationFlags, void*, const wchar_t* currentDirectory,
                    STARTUPINFOW* startupInfo, PROCESS_INFORMATION* information) {
    {
        std::lock_guard lock(gMutex);
        // Recorded before the arguments are checked, so a refused call can be seen too, with
        // process id 0.
        gLastStart = {orEmpty(applicationName),
                      orEmpty(currentDirectory),
                      commandLine != nullptr,
                      creationFlags,
                      startupInfo ? startupInfo->cb : 0,
                      startupInfo ? startupInfo->dwFlags : 0,
                      startupInfo ? startupInfo->wShowWindow : WORD{0}};
    }
    if (!applicationName || !*applicationName || !information)
        return FALSE;
    const pid_t pid =
        startChild(win::toUtf8(applicationName), win::toUtf8(orEmpty(currentDirectory)),
                   splitCommandLine(commandLine));
    if (pid < 0)
        return FALSE;
    auto state = std::make_shared<ProcessState>();
    state->pid = pid;
    state->child = true;
    state->pidfd = openPidfd(pid);
    state->applicationName = applicationName;
    {
        std::lock_guard lock(gMutex);
        gChildren[pid] = state;
        gLastStart.processId = static_cast<DWORD>(pid);
    }
    information->hProcess = win::addHandle(std::make_shared<ProcessObject>(state));
    information->hThread = win::addHandle(std::make_shared<ThreadObject>());
    information->dwProcessId = static_cast<DWORD>(pid);
    // The first thread of a Linux process has the process id as its thread id.
    information->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
    auto object = win::objectAs<ProcessObject>(process);
    if (!object)
        return WAIT_FAILED;
    // This creates the event or opens the one the program has already made, so either side may
    // come first.
    HANDLE idle =
        CreateEventW(nullptr, TRUE, FALSE, inputIdleEventName(object->state().pid).c_str());
    if (!idle)
        return WAIT_FAILED;
    // The event stands first, so when the process has both signalled and ended by the time of a
    // look, readiness wins. The end of the process alone gives index 1, which becomes WAIT_FAILED.
    const HANDLE waits[2] = {idle, process};
    const DWORD result = WaitForMultipleObjects(2, waits, FALSE, inputIdleWait(milliseconds));
    CloseHandle(idle);
    if (result == WAIT_OBJECT_0)
        return 0;
    return result == WAIT_TIMEOUT ? WAIT_TIMEOUT : WAIT_FAILED;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
    const pid_t pid = static_cast<pid_t>(processId);
    if (pid <= 0)
        return nullptr;
    std::shared_ptr<ProcessState> state;
    {
        // A running child shares its existing state, so its exit code can also be read through the
        // new handle.
        std::lock_guard lock(gMutex);
        auto it = gChildren.find(pid);
        if (it != gChildren.end() && !it->second->refresh())
            state = it->second;
    }
    if (!state) {
        if (!ProcessState::alive(pid))
            return nullptr;
        // This state is not marked as a child, so its end can be noticed but its exit code cannot
        // be read.
        state = std::make_shared<ProcessState>();
        state->pid = pid;
        state->pidfd = openPidfd(pid);
    }
    return win::addHandle(std::make_shared<ProcessObject>(state));
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    auto object = win::objectAs<ProcessObject>(process);
    if (!object || !exitCode)
        return FALSE;
    ProcessState& state = object->state();
    if (!state.refresh()) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    if (!state.child)
        return FALSE;
    std::lock_guard lock(state.mutex);
    *exitCode = state.exitCode;
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto object = win::objectAs<ProcessObject>(process);
    if (!object)
        return FALSE;
    ProcessState& state = object->state();
    // The pid of an ended process may belong to another by now, so no signal is sent.
    if (state.refresh())
        return FALSE;
    {
        // The code is stored before the kill; otherwise another thread could reap the child first
        // and record 128 + 9 = 137.
        std::lock_guard lock(state.mutex);
        state.terminated = true;
        state.terminateCode = exitCode;
    }
    return ::kill(state.pid, SIGKILL) == 0 ? TRUE : FALSE;
}

DWORD GetProcessId(HANDLE process) {
    auto object = win::objectAs<ProcessObject>(process);
    return object ? static_cast<DWORD>(object->state().pid) : 0;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

namespace win {

void signalInputIdle() {
    // Kept open for the life of the process, so the event outlives a slow waiter.
    static HANDLE idle =
        CreateEventW(nullptr, TRUE, FALSE, inputIdleEventName(GetCurrentProcessId()).c_str());
    SetEvent(idle);
}

} // namespace win

namespace kotest {

ProcessStart lastProcessStart() {
    std::lock_guard lock(gMutex);
    return gLastStart;
}

void setInputIdleLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(gMutex);
    gInputIdleLimit = limit;
}

void resetInputIdleLimit() {
    std::lock_guard lock(gMutex);
    gInputIdleLimit.reset();
}

std::vector<StartedProcess> runningStartedProcesses() {
    std::vector<StartedProcess> running;
    std::lock_guard lock(gMutex);
    for (auto it = gChildren.begin(); it != gChildren.end();) {
        if (it->second->refresh()) {
            it = gChildren.erase(it); // its handles keep what they know of it
            continue;
        }
        running.push_back({static_cast<DWORD>(it->first), it->second->applicationName});
        ++it;
    }
    return running;
}

void resetProcesses() {
    std::lock_guard lock(gMutex);
    gLastStart = {};
    // Running children stay in the table, so they can still be found and reaped later.
    for (auto it = gChildren.begin(); it != gChildren.end();)
        it = it->second->refresh() ? gChildren.erase(it) : std::next(it);
}

} // namespace kotest

#include "host/ServerProcesses.h"

#include "win/Process.h"

#include <filesystem>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kohost {

namespace {
constexpr const wchar_t* kServerProgram = L"KoBkServerHost";
} // namespace

// Only what this process started is looked at, never the machine's other
// processes: a script action costs no more than the module's own work.
std::vector<pid_t> ServerProcesses::running() {
    std::vector<pid_t> found;
    for (const kotest::StartedProcess& process : kotest::runningStartedProcesses())
        if (std::filesystem::path(process.applicationName).filename() == kServerProgram)
            found.push_back(static_cast<pid_t>(process.processId));
    return found;
}

// The process's descriptor becomes readable when it ends, reaped or not.
bool ServerProcesses::waitForExit(pid_t process, int timeoutMs) {
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
    if (descriptor < 0)
        return true; // no such process any more
    pollfd watched{descriptor, POLLIN, 0};
    const bool ended = ::poll(&watched, 1, timeoutMs) == 1;
    ::close(descriptor);
    return ended;
}

} // namespace kohost

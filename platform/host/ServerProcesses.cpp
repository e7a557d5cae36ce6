#include "host/ServerProcesses.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kohost {

namespace {
constexpr const char* kServerProgram = "KoBkServerHost";

// From /proc/<pid>/stat: "pid (name) state ppid ...".
struct ProcessStat {
    std::string name;
    char state = 0;
    pid_t parent = 0;
};

bool readStat(const std::filesystem::path& folder, ProcessStat& stat) {
    std::ifstream in(folder / "stat");
    std::string text;
    if (!std::getline(in, text))
        return false;
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > text.size())
        return false;
    stat.name = text.substr(open + 1, close - open - 1);
    stat.state = text[close + 2];
    stat.parent = static_cast<pid_t>(std::stol(text.substr(close + 4)));
    return true;
}
} // namespace

std::vector<pid_t> ServerProcesses::running() {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ProcessStat stat;
        if (readStat(entry.path(), stat) && stat.parent == ::getpid() &&
            stat.name == kServerProgram && stat.state != 'Z')
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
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

#pragma once
// The model server processes that the module started from kohost: the
// processes started in kohost's process that run the server program.

#include <sys/types.h>

#include <vector>

namespace kohost {

class ServerProcesses {
public:
    // Those running now (ended ones not yet reaped do not count).
    static std::vector<pid_t> running();
    // Waits up to the time-out for the process to end; true when it has.
    static bool waitForExit(pid_t process, int timeoutMs);
};

} // namespace kohost

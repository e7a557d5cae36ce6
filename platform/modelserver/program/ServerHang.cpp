/*
 * Waits on a pidfd, which poll reports as readable once the watched process exits; without one, it
 * loops on pause.
 */
#include "ServerHang.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

void hangUntilEnded(pid_t watched) {
    const int process = watched > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, watched, 0)) : -1;
    for (;;) {
        pollfd watch{process, POLLIN, 0};
        if (process >= 0 && ::poll(&watch, 1, -1) > 0)
            ::_exit(0);
        ::pause();
    }
}

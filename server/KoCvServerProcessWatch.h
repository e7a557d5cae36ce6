#pragma once
// A handle of its own to the model server process the COM client started,
// taken on the main thread, so a wait on another thread can watch the server
// without touching the client's state. No handle when no server was started.

#include "win/WinTypes.h"

class KoCvServerProcessWatch {
public:
    KoCvServerProcessWatch();
    ~KoCvServerProcessWatch();
    KoCvServerProcessWatch(const KoCvServerProcessWatch&) = delete;
    KoCvServerProcessWatch& operator=(const KoCvServerProcessWatch&) = delete;

    // Signalled once the server process has ended; null without a server.
    HANDLE handle() const { return mProcess; }

private:
    HANDLE mProcess = nullptr;
};

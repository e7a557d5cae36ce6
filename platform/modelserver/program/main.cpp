// The stand-in model server: registers its application class and serves the
// module until the module lets go of it.

#include "ServerApplication.h"

#include "modelserver/KoBkServerIds.h"
#include "modelserver/LocalServer.h"

#include <cstdlib>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Stops before it registers, as a server stuck in its start would; it goes
// when it is ended, or with the process that started it, so no test leaves
// it behind.
[[noreturn]] void hangAtStart() {
    const int parent = static_cast<int>(::syscall(SYS_pidfd_open, ::getppid(), 0));
    for (;;) {
        pollfd watch{parent, POLLIN, 0};
        if (parent >= 0 && ::poll(&watch, 1, -1) > 0)
            ::_exit(0);
        ::pause();
    }
}

// A fault scripted for the start: the server never becomes reachable.
void applyStartupFaults(const std::vector<kotest::ServerFault>& faults) {
    for (const kotest::ServerFault& fault : faults) {
        if (fault.where != kotest::ServerInterface::startup)
            continue;
        switch (fault.action) {
        case kotest::ServerAction::crash:
            std::abort();
        case kotest::ServerAction::hang:
            hangAtStart();
        case kotest::ServerAction::fail:
            ::_exit(1);
        case kotest::ServerAction::exit:
            ::_exit(3);
        }
    }
}

} // namespace

int main() {
    const auto faults = modelserver::serverFaultsFromEnvironment();
    applyStartupFaults(faults);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    auto* factory = new ServerApplicationFactory;
    DWORD cookie = 0;
    const HRESULT registered = CoRegisterClassObject(
        CLSID_KoBkServerApplication, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    factory->Release();
    if (FAILED(registered))
        return 2;
    const int code = modelserver::runLocalServer(CLSID_KoBkServerApplication, faults);
    CoRevokeClassObject(cookie);
    CoUninitialize();
    return code;
}

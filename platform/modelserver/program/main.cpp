// The stand-in model server: registers its application class and serves the
// module until the module lets go of it.

#include "ServerApplication.h"
#include "ServerHang.h"

#include "modelserver/KoBkServerIds.h"
#include "modelserver/LocalServer.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// A fault scripted for the start: the server never becomes reachable.
void applyStartupFaults(const std::vector<kotest::ServerFault>& faults) {
    for (const kotest::ServerFault& fault : faults) {
        if (fault.where != kotest::ServerInterface::startup)
            continue;
        switch (fault.action) {
        case kotest::ServerAction::crash:
            std::abort();
        case kotest::ServerAction::hang:
            // Stuck in its start: it goes when it is ended, or with the
            // process that started it.
            hangUntilEnded(::getppid());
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

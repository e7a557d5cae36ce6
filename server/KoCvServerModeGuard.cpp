#include "server/KoCvServerModeGuard.h"

#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBrkAppMgr.h"

// No server call is checked: a server that cannot say its mode keeps the
// saved false, and the work inside the scope reports the failure.
KoCvServerModeGuard::KoCvServerModeGuard() {
    if (BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient()) {
        client->getServerMode(&mSaved, nullptr);
        client->setServerMode(true, nullptr);
    }
}

KoCvServerModeGuard::~KoCvServerModeGuard() {
    if (BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient())
        client->setServerMode(mSaved, nullptr);
}

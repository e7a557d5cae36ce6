#include "server/KoCvServerModeGuard.h"

#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvDrawingMgrClient.h"

// Neither server call is checked: a server that cannot say its mode keeps
// the saved false, and the operation's own call reports the failure.
KoCvServerModeGuard::KoCvServerModeGuard() {
    if (BrkDrawingManagerCOM* client = KoCvDrawingMgrClient::get())
        client->getServerMode(&mSaved, nullptr);
}

KoCvServerModeGuard::~KoCvServerModeGuard() {
    if (BrkDrawingManagerCOM* client = KoCvDrawingMgrClient::get())
        client->setServerMode(mSaved, nullptr);
}

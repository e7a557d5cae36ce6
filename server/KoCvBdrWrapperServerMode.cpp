/*
 * The constructor reads the server's mode flag before setting it, and the destructor writes that
 * value back, each fetching the client anew and testing it.
 */
#include "server/KoCvBdrWrapperServerMode.h"

#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBrkAppMgr.h"

KoCvBdrWrapperServerMode::KoCvBdrWrapperServerMode() {
    if (BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient()) {
        client->getServerMode(&mSaved, nullptr);
        client->setServerMode(true, nullptr);
    }
}

KoCvBdrWrapperServerMode::~KoCvBdrWrapperServerMode() {
    if (BrkDrawingManagerCOM* client = KoCvBrkAppMgr::comClient())
        client->setServerMode(mSaved, nullptr);
}

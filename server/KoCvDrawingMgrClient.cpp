/*
 * Keeps one process-wide client pointer behind an accessor: install replaces it, get returns it,
 * and the connection check forwards to it. The pointer is borrowed and never deleted here, so its
 * owner must clear it first.
 */
#include "server/KoCvDrawingMgrClient.h"

#include "server/BrkDrawingManagerCOM.h"
#include "shell/KoCvErrorList.h"

namespace {
BrkDrawingManagerCOM*& slot() {
    static BrkDrawingManagerCOM* client = nullptr;
    return client;
}
} // namespace

BrkDrawingManagerCOM* KoCvDrawingMgrClient::get() {
    return slot();
}

void KoCvDrawingMgrClient::install(BrkDrawingManagerCOM* client) {
    slot() = client;
}

KoCv::ErrorStatus KoCvDrawingMgrClient::checkServerConnection() {
    if (!slot()) {
        KoCv::addError(KoCv::eBriskenOrServerNotAvailable, "BrkAppMgr", 218);
        return KoCv::eBriskenOrServerNotAvailable;
    }
    return slot()->checkConnection();
}

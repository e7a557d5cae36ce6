#pragma once
// Where the drawing manager finds the process-wide COM client of the model
// server. The application manager installs the client it makes at initialize
// and removes it at uninitialize; outside that window there is none.

#include "shell/KoCvErrorStatus.h"

class BrkDrawingManagerCOM;

namespace KoCvDrawingMgrClient {

BrkDrawingManagerCOM* get();
void install(BrkDrawingManagerCOM* client);

// The first step of every server operation: 5 with the record {5, BrkAppMgr,
// 218} without a client, else the client's liveness test. Never reconnects.
KoCv::ErrorStatus checkServerConnection();

} // namespace KoCvDrawingMgrClient

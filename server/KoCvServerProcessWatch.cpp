/*
 * Opens a second handle by process id, with the right to wait on it, so closing it leaves the
 * client's own handle open.
 */
#include "server/KoCvServerProcessWatch.h"

#include "server/BrkDrawingManagerCOM.h"
#include "win/Process.h"
#include "win/Sync.h"

KoCvServerProcessWatch::KoCvServerProcessWatch() {
    BrkDrawingManagerCOM client;
    if (const HANDLE server = client.serverProcessHandle())
        mProcess =
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, GetProcessId(server));
}

KoCvServerProcessWatch::~KoCvServerProcessWatch() {
    if (mProcess)
        CloseHandle(mProcess);
}

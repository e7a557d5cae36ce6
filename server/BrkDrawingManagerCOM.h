#pragma once
// The COM client of the model server: starts the server hidden, connects to
// its drawing-manager interface, tests its liveness, lends the interface to
// worker threads and carries every server operation. It has no fields: the
// interfaces, the server process handle and the proxy map are module-wide and
// live for the process.

#include "server/IBrkDrawingManager.h"

class BrkDrawingManagerCOM final : public IBrkDrawingManager {
public:
    KoCv::ErrorStatus addMarshalInterThreadDrawingManager(void** stream) override;
    // A cookie never unmarshalled has its stream released here.
    KoCv::ErrorStatus releaseMarshalInterThreadDrawingManager(void* cookie) override;
    KoCv::ErrorStatus ensureServerReady(bool force) override;
    KoCv::ErrorStatus connectDrawingManager(KoString manifestPath, bool reconnect,
                                            bool prepare) override;
    // Lets go of the interfaces, the proxies and the server process handle;
    // the server ends by itself once no client holds it.
    KoCv::ErrorStatus disconnect() override;
    // 0 while the server process runs (or, without a handle, while an
    // interface is held); a server seen gone drops the dead interfaces and
    // answers 5, so the application manager reconnects.
    KoCv::ErrorStatus checkConnection() override;
    // 0 only with a verified server: application object, process ids
    // exchanged and the server process opened.
    KoCv::ErrorStatus launchServer() override;
    HRESULT prepareServer(void* cookie) override;
    HRESULT loadBriskenServerDlls(void* cookie) override;
    HRESULT isConnectionAlive(bool* alive, void* cookie) override;
    HANDLE serverProcessHandle() override;
    void setServerProcessHandle(HANDLE process) override;
    IKoBkServerApplication* serverApplication() override;
    void setServerApplication(IKoBkServerApplication* application) override;
    void drawingManagerForThread(IKoBkDrawingManager** manager, void* cookie) override;
    void drawingManager(IKoBkDrawingManager** manager) override;
    void setDrawingManager(win::ComPtr<IKoBkDrawingManager> manager) override;

#define BRK_OVERRIDE_OPERATION(result, name, params) result name params override;
    BRK_SERVER_OPERATIONS(BRK_OVERRIDE_OPERATION)
#undef BRK_OVERRIDE_OPERATION
};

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
    // 0 while the server process runs and answers (or, without a handle,
    // while an interface is held); a server seen gone drops the dead
    // interfaces and answers 5, so the application manager reconnects. A
    // server that runs but let a call go unanswered past the transport's
    // bound counts as gone, and is ended.
    KoCv::ErrorStatus checkConnection() override;
    // 0 only with a verified server: application object, process ids
    // exchanged with the very process started, and that process opened. A
    // started server the launch gives up on is ended.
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

    // Changes with every server launched: what one server numbered (its
    // documents) means nothing to the next.
    std::uint64_t serverInstance() const;

#define BRK_OVERRIDE_OPERATION(result, name, params) result name params override;
    BRK_SERVER_OPERATIONS(BRK_OVERRIDE_OPERATION)
#undef BRK_OVERRIDE_OPERATION
};

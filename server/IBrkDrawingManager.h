#pragma once
// The model-server client's operations of connection, process and
// marshalling, in their order. A thread cookie is null on the main thread and
// the stream made by addMarshalInterThreadDrawingManager on a worker thread.

#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"

#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

class IBrkDrawingManager {
public:
    virtual KoCv::ErrorStatus addMarshalInterThreadDrawingManager(void** stream) = 0;
    virtual KoCv::ErrorStatus releaseMarshalInterThreadDrawingManager(void* cookie) = 0;
    virtual KoCv::ErrorStatus ensureServerReady(bool force) = 0;
    virtual KoCv::ErrorStatus connectDrawingManager(KoString manifestPath, bool reconnect,
                                                    bool prepare) = 0;
    virtual KoCv::ErrorStatus disconnect() = 0;
    virtual KoCv::ErrorStatus checkConnection() = 0;
    virtual KoCv::ErrorStatus launchServer() = 0;
    virtual HRESULT prepareServer(void* cookie) = 0;
    virtual HRESULT loadBriskenServerDlls(void* cookie) = 0;
    virtual HRESULT isConnectionAlive(bool* alive, void* cookie) = 0;
    virtual HANDLE serverProcessHandle() = 0;
    virtual void setServerProcessHandle(HANDLE process) = 0;
    virtual IKoBkServerApplication* serverApplication() = 0;
    virtual void setServerApplication(IKoBkServerApplication* application) = 0;
    virtual void drawingManagerForThread(IKoBkDrawingManager** manager, void* cookie) = 0;
    virtual void drawingManager(IKoBkDrawingManager** manager) = 0;
    virtual void setDrawingManager(win::ComPtr<IKoBkDrawingManager> manager) = 0;

protected:
    ~IBrkDrawingManager() = default;
};

#pragma once
// The server's application object and the class factory that makes it.

#include "modelserver/IKoBkServerApplication.h"

class ServerDrawingManager;

class ServerApplication final : public win::ComObject<IKoBkServerApplication> {
public:
    ServerApplication();

    HRESULT reserved3() override { return E_NOTIMPL; }
    HRESULT reserved4() override { return E_NOTIMPL; }
    HRESULT reserved5() override { return E_NOTIMPL; }
    HRESULT reserved6() override { return E_NOTIMPL; }
    HRESULT createDrawingManager(BSTR manifestPath, IUnknown** object) override;
    HRESULT getInstallFolder(BSTR* folder) override;
    HRESULT ensureReady() override { return S_OK; }
    HRESULT launch() override { return S_OK; }
    HRESULT exchangeProcessIds(ULONG clientPid, ULONG* serverPid) override;
    // The model files in the folder named (ours, ".kmodel", and bare STEP or
    // BREP files), in name order.
    HRESULT getExpModelList(BSTR folder, VARIANT* list) override;
    HRESULT getProjectCollection(IUnknown** collection) override;

private:
    ~ServerApplication() override;
    ServerDrawingManager* mDrawingManager;
};

class ServerApplicationFactory final : public win::ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL) override { return S_OK; }
};

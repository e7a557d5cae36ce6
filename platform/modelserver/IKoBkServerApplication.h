#pragma once
// The model server's application object. Positions 3 to 6 are never called;
// the server's own methods start at position 7.

#include "win/Com.h"
#include "win/OleAuto.h"

class IKoBkServerApplication : public IUnknown {
public:
    static constexpr IID kIid{
        0x4B6F426B, 0x4170, 0x7031, {0x9A, 0x41, 0x53, 0x72, 0x76, 0x41, 0x70, 0x70}};

    virtual HRESULT reserved3() = 0;
    virtual HRESULT reserved4() = 0;
    virtual HRESULT reserved5() = 0;
    virtual HRESULT reserved6() = 0;
    // 7: the object from which the drawing-manager interface is queried.
    virtual HRESULT createDrawingManager(BSTR manifestPath, IUnknown** object) = 0;
    virtual HRESULT getInstallFolder(BSTR* folder) = 0;                        // 8
    virtual HRESULT ensureReady() = 0;                                         // 9
    virtual HRESULT launch() = 0;                                              // 10
    virtual HRESULT exchangeProcessIds(ULONG clientPid, ULONG* serverPid) = 0; // 11
    virtual HRESULT getExpModelList(BSTR name, VARIANT* list) = 0;             // 12
    virtual HRESULT getProjectCollection(IUnknown** collection) = 0;           // 13

protected:
    ~IKoBkServerApplication() = default;
};

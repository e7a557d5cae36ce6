#pragma once
// The in-process server-drawing wrapper of cloud-model mode: its document is
// always there (id 100) and never stored in the host drawing.

#include "server/KoCvBdrWrapper.h"

class KoDvFakeBdrWrapper : public KoCvBdrWrapper {
public:
    KoDvFakeBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database);

    bool isDocumentOpen() const override { return true; }
    // Nothing of an in-process document is stored in the drawing.
    HRESULT detach() override { return S_OK; }
};

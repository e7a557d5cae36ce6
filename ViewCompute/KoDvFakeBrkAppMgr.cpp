#include "ViewCompute/KoDvFakeBrkAppMgr.h"

#include "ViewCompute/KoDvFakeBdrWrapper.h"

HRESULT KoDvFakeBrkAppMgr::initialize() {
    return E_NOTIMPL;
}

HRESULT KoDvFakeBrkAppMgr::uninitialize() {
    return E_NOTIMPL;
}

std::unique_ptr<KoCvBdrWrapper> KoDvFakeBrkAppMgr::createBdrWrapper(KoDbDatabase* database) {
    return registered(std::make_unique<KoDvFakeBdrWrapper>(*this, database));
}

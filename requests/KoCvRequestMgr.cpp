#include "requests/KoCvRequestMgr.h"

HRESULT KoCvRequestMgr::registerRequests() {
    return E_NOTIMPL;
}

HRESULT KoCvRequestMgr::executeRequest(std::uint32_t, int, KoCvRequestContext&) {
    return E_NOTIMPL;
}

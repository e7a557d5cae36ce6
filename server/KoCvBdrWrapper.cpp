#include "server/KoCvBdrWrapper.h"

#include "server/KoCvBrkAppMgr.h"

KoCvBdrWrapper::KoCvBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database)
    : mOwner(&owner), mDatabase(database) {}

bool KoCvBdrWrapper::isDocumentOpen() const {
    return mDocumentId != 0 && KoCvBrkAppMgr::instance().checkConnectBriskenStatus() == S_OK;
}

HRESULT KoCvBdrWrapper::detach() {
    return E_NOTIMPL;
}

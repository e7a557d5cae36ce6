#include "ServerDrawingManager.h"

HRESULT ServerDrawingManager::prepare() {
    mPrepared = true;
    return S_OK;
}

HRESULT ServerDrawingManager::loadBriskenServerDlls() {
    mLibrariesLoaded = true;
    return S_OK;
}

HRESULT ServerDrawingManager::isConnectionAlive(VARIANT_BOOL* alive) {
    if (!alive)
        return E_POINTER;
    *alive = VARIANT_TRUE;
    return S_OK;
}

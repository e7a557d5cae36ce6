#pragma once
// The server's drawing-manager object. It answers the calls of the connection
// (prepare, server libraries, liveness); the other methods are not served yet.

#include "modelserver/IKoBkDrawingManager.h"

#include <tuple>

class NotImplementedDrawingManager : public win::ComObject<IKoBkDrawingManager> {
public:
#define KOBK_NOT_IMPLEMENTED(position, name, params, args)                                         \
    HRESULT name params override {                                                                 \
        static_cast<void>(std::forward_as_tuple args);                                             \
        return E_NOTIMPL;                                                                          \
    }
    KOBK_DRAWING_MANAGER_METHODS(KOBK_NOT_IMPLEMENTED)
#undef KOBK_NOT_IMPLEMENTED
};

class ServerDrawingManager final : public NotImplementedDrawingManager {
public:
    HRESULT prepare() override;
    HRESULT loadBriskenServerDlls() override;
    HRESULT isConnectionAlive(VARIANT_BOOL* alive) override;

private:
    bool mPrepared = false;
    bool mLibrariesLoaded = false;
};

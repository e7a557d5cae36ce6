#pragma once
// The event-reactor instance that the provider shares between modules. The
// slot order (reactor first, then the destructor) is fixed for other modules.

class KoCvBdrReactor;

class ICorvaneDVReactorInstance {
public:
    virtual KoCvBdrReactor* editorReactor() = 0;
    virtual ~ICorvaneDVReactorInstance() = default;
};

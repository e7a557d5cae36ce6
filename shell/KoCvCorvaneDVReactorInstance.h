#pragma once
// The module's own reactor instance, embedded in the application object and
// registered with the provider in desktop mode.

#include "shell/ICorvaneDVReactorInstance.h"

class KoCvCorvaneDVReactorInstance : public ICorvaneDVReactorInstance {
public:
    // The module's one reactor, made at the first call and kept to process
    // exit; defined with the module-wide objects (KoVelmirModuleObjects.cpp).
    KoCvBdrReactor* editorReactor() override;
};

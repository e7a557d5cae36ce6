/*
 * Answers each call with the address of one function-local static.
 */
#include "shell/KoCvCorvaneDVReactorInstance.h"

#include "maintenance/KoCvBdrReactor.h"

KoCvBdrReactor* KoCvCorvaneDVReactorInstance::editorReactor() {
    static KoCvBdrReactor reactor;
    return &reactor;
}

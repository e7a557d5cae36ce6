/*
 * Keeps one shared pointer in a function-local static built at the first getInstance call; readers
 * get whatever was registered last, or null.
 */
#include "shell/KoCorvaneDVReactorInstanceProvider.h"

#include "shell/ICorvaneDVReactorInstance.h"

KoCorvaneDVReactorInstanceProvider& KoCorvaneDVReactorInstanceProvider::getInstance() {
    static KoCorvaneDVReactorInstanceProvider provider;
    return provider;
}

void KoCorvaneDVReactorInstanceProvider::registerReactorInstance(
    ICorvaneDVReactorInstance* instance) {
    // Only the pointer is kept, so the instance must outlive its registration.
    mInstance = instance;
}

ICorvaneDVReactorInstance* KoCorvaneDVReactorInstanceProvider::getReactor() const {
    return mInstance;
}

KoCvBdrReactor* KoCorvaneDVReactorInstanceProvider::editorReactor() const {
    return mInstance ? mInstance->editorReactor() : nullptr;
}

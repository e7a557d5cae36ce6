#pragma once
// Process-wide slot through which the editor reactor is shared: the module
// fills it in desktop mode, another module before start-up in cloud-model mode.

class ICorvaneDVReactorInstance;
class KoCvBdrReactor;

class KoCorvaneDVReactorInstanceProvider {
public:
    static KoCorvaneDVReactorInstanceProvider& getInstance();

    // Replaces the stored instance (null clears it); the instance is not owned.
    void registerReactorInstance(ICorvaneDVReactorInstance* instance);
    ICorvaneDVReactorInstance* getReactor() const;
    // The registered instance's editor reactor, or null without an instance.
    KoCvBdrReactor* editorReactor() const;

private:
    KoCorvaneDVReactorInstanceProvider() = default;

    ICorvaneDVReactorInstance* mInstance = nullptr;
};

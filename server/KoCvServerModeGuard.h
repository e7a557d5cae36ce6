#pragma once
// Scope object: the model server works in its own mode while the scope lasts
// and gets back the mode it had when the scope ends, also when an exception
// passes. Without a COM client it does nothing.

#include "shell/IKoCvScopeGuard.h"

class KoCvServerModeGuard final : public IKoCvScopeGuard {
public:
    // Saves the server's current mode and switches the server mode on.
    KoCvServerModeGuard();
    ~KoCvServerModeGuard() override;
    KoCvServerModeGuard(const KoCvServerModeGuard&) = delete;
    KoCvServerModeGuard& operator=(const KoCvServerModeGuard&) = delete;

private:
    bool mSaved = false;
};

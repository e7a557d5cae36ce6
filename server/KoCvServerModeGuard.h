#pragma once
// Scope object: puts the model server's mode flag back to the value it saved
// when the scope ends, also when an exception passes. Without a COM client it
// does nothing.

class KoCvServerModeGuard {
public:
    // Saves the server's current mode.
    KoCvServerModeGuard();
    ~KoCvServerModeGuard();
    KoCvServerModeGuard(const KoCvServerModeGuard&) = delete;
    KoCvServerModeGuard& operator=(const KoCvServerModeGuard&) = delete;

private:
    bool mSaved = false;
};

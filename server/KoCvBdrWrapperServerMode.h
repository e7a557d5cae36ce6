#pragma once
// Scope of the wrapper's document work: the model server's mode flag is set
// while it runs and put back to what it was when it ends. Nothing without a
// COM client.

class KoCvBdrWrapperServerMode {
public:
    KoCvBdrWrapperServerMode();
    ~KoCvBdrWrapperServerMode();
    KoCvBdrWrapperServerMode(const KoCvBdrWrapperServerMode&) = delete;
    KoCvBdrWrapperServerMode& operator=(const KoCvBdrWrapperServerMode&) = delete;

private:
    bool mSaved = false;
};

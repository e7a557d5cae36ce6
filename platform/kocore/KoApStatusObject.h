#pragma once
// The host's status (progress) object, which the host application services
// lend to modules for long work: started with a text, ended when the work is
// done.

#include "kout/KoString.h"

class KoApStatusObject {
public:
    // Shows the text; a start while started replaces it.
    void start(const KoString& text);
    void end();
    bool isActive() const { return mActive; }
    const KoString& text() const { return mText; }

private:
    bool mActive = false;
    KoString mText;
};

// The host application services' status object; null while the host has
// none to lend.
KoApStatusObject* koapStatusObject();

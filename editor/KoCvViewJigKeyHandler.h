/*
 * Ties a key registration to an object's lifetime, which is why copying is barred: two copies
 * would release the same registration.
 */
#pragma once
// Hands one key to a dragging view jig for as long as the handler lives.

#include "kocore/KoEdDraggerKeyHandler.h"

class KoCvViewJig;

class KoCvViewJigKeyHandler : public IKoEdDraggerKeyHandler {
public:
    explicit KoCvViewJigKeyHandler(KoCvViewJig* jig);
    ~KoCvViewJigKeyHandler() override;
    KoCvViewJigKeyHandler(const KoCvViewJigKeyHandler&) = delete;
    KoCvViewJigKeyHandler& operator=(const KoCvViewJigKeyHandler&) = delete;

    bool isKeyEnabled() const override { return false; }
    bool isRepeating() const override { return false; }
    bool onKey(Key key) override;
    void onKeyEvent(Key key, bool down) override;
    bool keyTooltip(Key key, wchar_t* text, std::size_t size) override;

    bool isRegistered() const { return mRegistered; }

private:
    // Not owned. It may be null, and the key callbacks then do nothing or answer false.
    KoCvViewJig* mJig;
    Key mKey = kKey16;
    bool mRegistered = false;
};

/*
 * Registers for one dragger key on construction, passes its events to the jig, and gives the key
 * back on destruction.
 */
#include "editor/KoCvViewJigKeyHandler.h"

#include "editor/KoCvViewJig.h"

KoCvViewJigKeyHandler::KoCvViewJigKeyHandler(KoCvViewJig* jig) : mJig(jig) {
    mRegistered = koedRegDraggerKeyHandler(mKey, this);
}

KoCvViewJigKeyHandler::~KoCvViewJigKeyHandler() {
    // A handler that another one kept from its key leaves that one alone.
    if (mRegistered)
        koedUnregDraggerKeyHandler(static_cast<std::uint32_t>(mKey));
    // This second test asks by handler instead of by key, so a registration still held for this
    // object does not outlive it.
    if (koedHasRegDraggerKeyHandler(this))
        koedUnregDraggerKeyHandler(this);
}

bool KoCvViewJigKeyHandler::onKey(Key key) {
    return mJig != nullptr && mJig->onKey(key);
}

void KoCvViewJigKeyHandler::onKeyEvent(Key key, bool down) {
    if (mJig != nullptr)
        mJig->onKeyEvent(key, down);
}

bool KoCvViewJigKeyHandler::keyTooltip(Key key, wchar_t* text, std::size_t size) {
    return mJig != nullptr && mJig->keyTooltip(key, text, size);
}

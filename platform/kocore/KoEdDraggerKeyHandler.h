#pragma once
// Keys a dragging jig hears: one handler per key value.

#include <cstddef>
#include <cstdint>

class IKoEdDraggerKeyHandler {
public:
    enum Key : std::uint32_t { kKey16 = 16 };
    virtual ~IKoEdDraggerKeyHandler() = default;
    virtual bool isKeyEnabled() const = 0;
    virtual bool isRepeating() const = 0;
    virtual bool onKey(Key key) = 0;
    virtual void onKeyEvent(Key key, bool down) = 0;
    virtual bool keyTooltip(Key key, wchar_t* text, std::size_t size) = 0;
};

// False when the key already has a handler or the handler is null.
bool koedRegDraggerKeyHandler(std::uint32_t key, IKoEdDraggerKeyHandler* handler);
// False when nothing was registered.
bool koedUnregDraggerKeyHandler(std::uint32_t key);
bool koedUnregDraggerKeyHandler(IKoEdDraggerKeyHandler* handler);
bool koedHasRegDraggerKeyHandler(IKoEdDraggerKeyHandler* handler);

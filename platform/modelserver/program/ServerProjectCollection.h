#pragma once
// The object the application hands out as its project collection: the module
// only holds it, so it answers nothing beyond IUnknown.

#include "win/Com.h"

class IKoBkProjectCollection : public IUnknown {
public:
    static constexpr IID kIid{
        0x4B6F426B, 0x5072, 0x6A31, {0x9A, 0x41, 0x50, 0x72, 0x6A, 0x43, 0x6F, 0x6C}};

protected:
    ~IKoBkProjectCollection() = default;
};

class ServerProjectCollection final : public win::ComObject<IKoBkProjectCollection> {};

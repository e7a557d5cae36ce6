#pragma once
// The host framework's string, as far as the module hands one over: UTF-16
// code units inside, built from and read back as host wide text.

#include "win/Utf16.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : mUnits(win::toUtf16(text ? text : L"")) {}
    CString(std::wstring_view text) : mUnits(win::toUtf16(text)) {}

    bool IsEmpty() const { return mUnits.empty(); }
    // In UTF-16 code units.
    int GetLength() const { return static_cast<int>(mUnits.size()); }

    std::wstring wide() const { return win::fromUtf16(mUnits); }
    const std::u16string& utf16() const { return mUnits; }

private:
    std::u16string mUnits;
};

#pragma once
// The framework's string list types that two server operations fill. The
// string itself is the platform's; the list is the least the client needs.

#if __has_include("win/CString.h")
#include "win/CString.h"
#else
#include "win/Utf16.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : mUnits(win::toUtf16(text ? text : L"")) {}
    CString(std::wstring_view text) : mUnits(win::toUtf16(text)) {}

    bool IsEmpty() const { return mUnits.empty(); }
    int GetLength() const { return static_cast<int>(mUnits.size()); }
    std::wstring wide() const { return win::fromUtf16(mUnits); }
    const std::u16string& utf16() const { return mUnits; }

private:
    std::u16string mUnits;
};
#endif

#include <vector>

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(mItems.size()); }
    const CString& GetAt(int index) const { return mItems.at(static_cast<std::size_t>(index)); }
    int Add(const CString& text) {
        mItems.push_back(text);
        return GetSize() - 1;
    }

private:
    std::vector<CString> mItems;
};

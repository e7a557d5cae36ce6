#pragma once
// Conversions between host wide text (wchar_t is 32 bits here) and the UTF-16
// code units that every byte boundary carries.

#include <string>
#include <string_view>

namespace win {

// Characters above U+FFFF become surrogate pairs; invalid code points become U+FFFD.
std::u16string toUtf16(std::wstring_view text);
// Unpaired surrogates become U+FFFD.
std::wstring fromUtf16(std::u16string_view text);

std::string toUtf8(std::wstring_view text);
// Malformed sequences become U+FFFD.
std::wstring fromUtf8(std::string_view text);

// Locale-independent case mapping used for command names and names compared
// without regard to case.
wchar_t toUpper(wchar_t c);
wchar_t toLower(wchar_t c);
std::wstring toUpper(std::wstring_view text);
bool equalsNoCase(std::wstring_view a, std::wstring_view b);

} // namespace win

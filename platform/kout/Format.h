#pragma once
// The host's printf-style formatting, shared by KoString::format and koutPrintf.

#include <cstdarg>
#include <string>
#include <vector>

namespace kout {

struct Formatted {
    std::wstring text;
    // Each conversion's own output, in order.
    std::vector<std::wstring> arguments;
};

Formatted formatV(const wchar_t* format, va_list args);

// The conversion specifications of a format ("%d", "%-5.2f", ...), without "%%".
std::vector<std::wstring> conversions(const std::wstring& format);

// The literal text around the conversions, "%%" read as "%": one piece more
// than there are conversions.
std::vector<std::wstring> literalPieces(const std::wstring& format);

// Whether the text is what the format prints for some arguments: its literal
// pieces in order, each conversion standing for any text.
bool isInstanceOf(const std::wstring& text, const std::wstring& format);

} // namespace kout

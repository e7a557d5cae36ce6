#pragma once
// The host's wide string. Text is host wide characters (32-bit wchar_t here);
// every byte image of it is UTF-16LE (see toBstr and the win conversions).

#include "win/OleAuto.h"

#include <cstdarg>
#include <string>
#include <string_view>

class KoString {
public:
    KoString() = default;
    KoString(const wchar_t* text) : mText(text ? text : L"") {}
    KoString(std::wstring text) : mText(std::move(text)) {}
    KoString(std::wstring_view text) : mText(text) {}

    const wchar_t* kwsz() const { return mText.c_str(); }
    const std::wstring& str() const { return mText; }
    std::size_t length() const { return mText.size(); }
    bool isEmpty() const { return mText.empty(); }

    KoString& operator+=(const KoString& other);
    friend KoString operator+(KoString left, const KoString& right) { return left += right; }

    // Exact, case-sensitive comparison.
    friend bool operator==(const KoString& a, const KoString& b) { return a.mText == b.mText; }
    friend bool operator<(const KoString& a, const KoString& b) { return a.mText < b.mText; }
    int compare(const KoString& other) const;
    // Locale-independent comparison without regard to case; <0, 0 or >0.
    int compareNoCase(const KoString& other) const;
    bool equalsNoCase(const KoString& other) const { return compareNoCase(other) == 0; }

    KoString upper() const;
    KoString& makeUpper();

    std::string toUtf8() const;
    static KoString fromUtf8(std::string_view text);

    // A new BSTR the caller frees; throws std::bad_alloc when memory runs out.
    BSTR toBstr() const;

    // printf-style: %d %i %u %x %X %c %g %f %e and %s (a wide string, as on the
    // host) with flags, width and precision; always the C locale.
    static KoString format(const wchar_t* format, ...);
    static KoString formatV(const wchar_t* format, va_list args);

private:
    std::wstring mText;
};

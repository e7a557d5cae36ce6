/*
 * Implements comparison, case change, encoding and formatting on the string's wide text, leaving
 * case and encoding work to the win helpers and formatting to kout::formatV.
 */
#include "kout/KoString.h"

#include "kout/Format.h"
#include "win/Utf16.h"

#include <new>

KoString& KoString::operator+=(const KoString& other) {
    mText += other.mText;
    return *this;
}

int KoString::compare(const KoString& other) const {
    return mText.compare(other.mText);
}

// Compares the lowered characters one by one. When one text is the start of the other, the shorter
// comes first: "AB" against "abc" gives -1.
int KoString::compareNoCase(const KoString& other) const {
    std::size_t n = std::min(mText.size(), other.mText.size());
    for (std::size_t i = 0; i < n; ++i) {
        wchar_t a = win::toLower(mText[i]);
        wchar_t b = win::toLower(other.mText[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (mText.size() == other.mText.size()) {
        return 0;
    }
    return mText.size() < other.mText.size() ? -1 : 1;
}

KoString KoString::upper() const {
    return KoString(win::toUpper(mText));
}

KoString& KoString::makeUpper() {
    mText = win::toUpper(mText);
    return *this;
}

std::string KoString::toUtf8() const {
    return win::toUtf8(mText);
}

KoString KoString::fromUtf8(std::string_view text) {
    return KoString(win::fromUtf8(text));
}

BSTR KoString::toBstr() const {
    // A failed allocation becomes std::bad_alloc, so callers do not get null back.
    BSTR result = win::allocBstr(mText);
    if (result == nullptr) {
        throw std::bad_alloc();
    }
    return result;
}

KoString KoString::format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    KoString result = formatV(format, args);
    va_end(args);
    return result;
}

KoString KoString::formatV(const wchar_t* format, va_list args) {
    // Keeps only the whole printed text and drops the separate arguments. A null format gives an
    // empty string.
    return KoString(kout::formatV(format, args).text);
}

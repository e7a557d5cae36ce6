/*
 * Parses printf-style wide formats and either prints them or takes them apart. parseSpec is the
 * shared scanner: formatV hands each parsed conversion to formatOne, which takes the matching
 * argument and prints it through swprintf, while conversions and literalPieces only split the
 * format text. isInstanceOf builds on literalPieces to test whether a text could have come from a
 * format. Arguments have to be read in format order, because each va_arg moves the shared list on.
 */
#include "kout/Format.h"

#include <cwchar>
#include <cwctype>

namespace kout {
namespace {

// One parsed conversion: for "%-5.2f" at index 0 the fields are "-5.2", "", 'f' and 6.
struct Spec {
    std::wstring flagsWidthPrecision; // between '%' and the length modifier
    std::wstring length;              // "", "h", "hh", "l", "ll", "z"
    wchar_t conversion = 0;
    std::size_t end = 0; // index after the conversion character
};

bool isFlag(wchar_t c) {
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0';
}

// Parses the conversion that starts after the '%' at 'start'; false when
// the text is not a complete conversion.
bool parseSpec(const std::wstring& format, std::size_t start, Spec& spec) {
    std::size_t i = start;
    while (i < format.size() && isFlag(format[i])) {
        ++i;
    }
    // Width and precision are digits only. A '*' stops the scan and fails the parse, so "%*d" is
    // printed as it stands and takes no argument.
    while (i < format.size() && std::iswdigit(format[i])) {
        ++i;
    }
    if (i < format.size() && format[i] == L'.') {
        ++i;
        while (i < format.size() && std::iswdigit(format[i])) {
            ++i;
        }
    }
    spec.flagsWidthPrecision = format.substr(start, i - start);
    std::size_t lengthStart = i;
    while (i < format.size() && (format[i] == L'h' || format[i] == L'l' || format[i] == L'z')) {
        ++i;
    }
    spec.length = format.substr(lengthStart, i - lengthStart);
    if (i >= format.size()) {
        return false;
    }
    spec.conversion = format[i];
    spec.end = i + 1;
    return std::wcschr(L"diuxXocsfFeEgGp", spec.conversion) != nullptr;
}

template <typename T>
std::wstring print(const std::wstring& spec, T value) {
    // A buffer that is too small gives only a negative result, not the size needed, so the buffer
    // grows fourfold and the call is repeated.
    std::wstring out(64, L'\0');
    for (;;) {
        int n = std::swprintf(out.data(), out.size(), spec.c_str(), value);
        if (n >= 0 && static_cast<std::size_t>(n) < out.size()) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
        // Ends the loop when more room does not help: the sizes run 64, 256 and so on up to
        // 4194304, and after that last try the result is empty.
        if (out.size() > (1u << 20)) {
            return std::wstring();
        }
        out.resize(out.size() * 4);
    }
}

// The list is taken by reference so that each va_arg moves the caller's position on. The type read
// must match the length modifier, as a wrong one would misread this argument and perhaps the later
// ones.
std::wstring formatOne(const Spec& spec, va_list& args) {
    std::wstring base = L"%" + spec.flagsWidthPrecision;
    switch (spec.conversion) {
    case L'd':
    case L'i':
        if (spec.length == L"ll") {
            return print(base + L"lld", va_arg(args, long long));
        }
        if (spec.length == L"l") {
            return print(base + L"ld", va_arg(args, long));
        }
        if (spec.length == L"z") {
            return print(base + L"zd", va_arg(args, std::ptrdiff_t));
        }
        // "h" and "hh" arrive here too: such arguments are promoted to int by the call and are
        // printed as int, without narrowing.
        return print(base + L"d", va_arg(args, int));
    case L'u':
    case L'x':
    case L'X':
    case L'o': {
        std::wstring conv(1, spec.conversion);
        if (spec.length == L"ll") {
            return print(base + L"ll" + conv, va_arg(args, unsigned long long));
        }
        if (spec.length == L"l") {
            return print(base + L"l" + conv, va_arg(args, unsigned long));
        }
        if (spec.length == L"z") {
            return print(base + L"z" + conv, va_arg(args, std::size_t));
        }
        return print(base + conv, va_arg(args, unsigned int));
    }
    case L'c':
        return print(base + L"lc", static_cast<wint_t>(va_arg(args, int)));
    case L's': {
        // Host convention: %s is a wide string.
        const wchar_t* text = va_arg(args, const wchar_t*);
        // A null pointer is replaced by a visible text, since swprintf would otherwise read
        // through it.
        return print(base + L"ls", text ? text : L"(null)");
    }
    case L'p':
        return print(base + L"p", va_arg(args, void*));
    default:
        // Only the floating-point conversions are left here. A float argument arrives as double,
        // so the length modifier of "%lf" can be dropped.
        return print(base + std::wstring(1, spec.conversion), va_arg(args, double));
    }
}

} // namespace

Formatted formatV(const wchar_t* format, va_list args) {
    Formatted result;
    if (format == nullptr) {
        return result;
    }
    std::wstring text(format);
    va_list local;
    // Reading from a copy leaves the caller's list at its old position.
    va_copy(local, args);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != L'%') {
            result.text += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == L'%') {
            result.text += L'%';
            i += 2;
            continue;
        }
        Spec spec;
        // An incomplete conversion is kept as text: the '%' is copied and scanning goes on after
        // it, so "100%" stays "100%".
        if (!parseSpec(text, i + 1, spec)) {
            result.text += text[i++];
            continue;
        }
        std::wstring one = formatOne(spec, local);
        result.text += one;
        result.arguments.push_back(std::move(one));
        i = spec.end;
    }
    va_end(local);
    return result;
}

std::vector<std::wstring> conversions(const std::wstring& format) {
    std::vector<std::wstring> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        Spec spec;
        if (parseSpec(format, i + 1, spec)) {
            found.push_back(format.substr(i, spec.end - i));
            // Steps to the conversion's last character, because the loop's own ++i moves past it.
            i = spec.end - 1;
        }
    }
    return found;
}

std::vector<std::wstring> literalPieces(const std::wstring& format) {
    // Starts with one piece and opens another at each conversion, so "a%d%sb" gives "a", "" and
    // "b".
    std::vector<std::wstring> pieces(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            pieces.back() += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            pieces.back() += L'%';
            ++i;
            continue;
        }
        Spec spec;
        if (parseSpec(format, i + 1, spec)) {
            pieces.emplace_back();
            i = spec.end - 1;
        } else {
            pieces.back() += L'%';
        }
    }
    return pieces;
}

bool isInstanceOf(const std::wstring& text, const std::wstring& format) {
    const std::vector<std::wstring> pieces = literalPieces(format);
    if (pieces.size() == 1)
        return text == pieces.front();
    const std::wstring& first = pieces.front();
    const std::wstring& last = pieces.back();
    // The size check keeps the first and last pieces from overlapping: for "ab%sba", the text
    // "aba" has the right start and end but is too short.
    if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
        text.compare(text.size() - last.size(), last.size(), last) != 0)
        return false;
    // Each middle piece at its leftmost place leaves the most room for the rest.
    std::size_t at = first.size();
    const std::size_t end = text.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::size_t found = text.find(pieces[i], at);
        // A middle piece must end before the last one begins. With "a%d-%db" and "a1-2b", "-" is
        // found at 2 and ends at 3, within the limit of 4.
        if (found == std::wstring::npos || found + pieces[i].size() > end)
            return false;
        at = found + pieces[i].size();
    }
    return true;
}

} // namespace kout

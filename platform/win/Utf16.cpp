/*
 * Converts text between 32-bit wide characters, UTF-16 and UTF-8, and maps letter case from fixed
 * code ranges. Each conversion walks its input once and puts U+FFFD where no valid scalar value
 * can be read, so bad input never makes a call fail. The string case functions work position by
 * position on the single-character ones, so case mapping keeps the length.
 */
#include "win/Utf16.h"

namespace win {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogate values are refused because they are only halves of UTF-16 pairs. A negative wchar_t,
// cast to char32_t, becomes huge and fails the first test.
bool isValidScalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Expects a valid scalar, so callers substitute the replacement first. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::u16string toUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (!isValidScalar(c))
            c = kReplacement;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600,
            // which gives D83D DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::wstring fromUtf16(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bounds test must stay ahead of the reads of text[i + 1], since a high surrogate may
        // be the last unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

std::string toUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        appendUtf8(out, isValidScalar(c) ? c : kReplacement);
    }
    return out;
}

std::wstring fromUtf8(std::string_view text) {
    // Smallest code point allowed for each count of continuation bytes. It rejects overlong forms:
    // C0 80 decodes to 0, below 0x80.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Continuation bytes the lead announces; -1 for a byte that cannot start a sequence, such
        // as 0x80 or 0xFF.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t c = ok ? (extra == 0 ? lead : (lead & (0x3F >> extra))) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // Testing ok first keeps an extra of -1 from indexing kMin.
        if (!ok || c < kMin[extra] || !isValidScalar(c)) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            // Only the lead is skipped, so decoding resumes at the very next byte: E2 82 41 gives
            // two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Case pairs outside ASCII, independent of the process locale: Latin-1,
// Latin Extended-A, Greek and Cyrillic, the scripts of the host's languages.
wchar_t toUpper(wchar_t c) {
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - 32);
    if (c < 0xE0)
        return c;
    // 0xF7 is the division sign, which sits among the lower-case letters without being one.
    if (c <= 0xFE)
        return c == 0xF7 ? c : static_cast<wchar_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c; // dotless i, kra, n preceded by apostrophe, long s: no simple pair
        // In these two ranges the capitals have odd codes, elsewhere in the block even ones: 0x13A
        // goes to 0x139, but 0x101 to 0x100.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isLower = oddPairs ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? static_cast<wchar_t>(c - 1) : c;
    }
    // Final sigma, 0x3C2, is left alone because 0x20 below it lies 0x3A2, which is no letter.
    if ((c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<wchar_t>(c - 0x50);
    return c;
}

wchar_t toLower(wchar_t c) {
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 32);
    if (c < 0xC0)
        return c;
    if (c <= 0xDE)
        return c == 0xD7 ? c : static_cast<wchar_t>(c + 0x20);
    // Must precede the block below, whose parity rule would turn 0x178 into 0x179.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        // By parity, dotted capital I (0x130) would become dotless i (0x131), a different letter.
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isUpper = oddPairs ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? static_cast<wchar_t>(c + 1) : c;
    }
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return static_cast<wchar_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<wchar_t>(c + 0x50);
    return c;
}

std::wstring toUpper(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out)
        c = toUpper(c);
    return out;
}

// Compares one character with one character, so sharp s does not match "ss".
bool equalsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLower(a[i]) != toLower(b[i]))
            return false;
    return true;
}

} // namespace win

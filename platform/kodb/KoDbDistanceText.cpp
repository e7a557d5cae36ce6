/*
 * Converts distances between text and numbers in decimal, feet-and-inches and fractional notation.
 * Reading strips blanks and one sign, lets the reader for the mode consume what it understands
 * through a Cursor, and then demands that only blanks remain; so a reader may stop early and leave
 * the refusal to its caller. Writing builds narrow text first and copies it to the caller's buffer
 * only if it fits. A mode or precision of -1 is taken from the drawing variables at each call.
 */
#include "kodb/KoDbDistanceText.h"

#include "kodb/KoRxVariablesDictionary.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>

namespace {

constexpr int kDecimal = 2;
constexpr int kEngineering = 3;
constexpr int kFractional = 5;
// In fractional mode the precision is a power of two, so 8 gives a smallest step of 1/256.
constexpr int kMaxPrecision = 8;

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}
bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// A read position in the text; every reader consumes only what it accepts.
class Cursor {
public:
    explicit Cursor(std::wstring_view text) : mText(text) {}

    bool atEnd() const { return mAt == mText.size(); }
    // Past the end this yields a null character, which no reader accepts, so the readers need no
    // length checks of their own.
    wchar_t peek(std::size_t ahead = 0) const {
        return mAt + ahead < mText.size() ? mText[mAt + ahead] : L'\0';
    }
    bool take(wchar_t c) {
        if (peek() != c)
            return false;
        ++mAt;
        return true;
    }
    void skipBlanks() {
        while (isBlank(peek()))
            ++mAt;
    }
    // -1 or +1 for a leading sign, +1 without one.
    double sign() {
        if (take(L'-'))
            return -1.0;
        take(L'+');
        return 1.0;
    }
    // One or more digits, appended to out.
    bool digits(std::string& out) {
        const std::size_t start = mAt;
        while (isDigit(peek()))
            out.push_back(static_cast<char>(mText[mAt++]));
        return mAt > start;
    }

    // Unsigned decimal: digits [. digits] or . digits, then [e [sign] digits].
    bool decimal(double& value) {
        const std::size_t start = mAt;
        std::string number;
        const bool whole = digits(number);
        bool fraction = false;
        if (peek() == L'.') {
            ++mAt;
            number.push_back('.');
            fraction = digits(number);
        }
        // One side of the point is enough: "5." and ".5" are numbers, a lone "." is not.
        if (!whole && !fraction)
            return rewind(start);
        if (peek() == L'e' || peek() == L'E') {
            const std::size_t mark = mAt;
            ++mAt;
            std::string exponent = "e";
            if (peek() == L'-' || peek() == L'+')
                exponent.push_back(static_cast<char>(mText[mAt++]));
            if (digits(exponent))
                number += exponent;
            else
                mAt = mark; // not an exponent: left for the caller to refuse
        }
        double read = 0.0;
        // The conversion ignores the locale, so the point is the decimal separator everywhere. A
        // value out of range, such as 1e999, is refused and the position restored.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                                  read, std::chars_format::general);
        if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(read))
            return rewind(start);
        value = read;
        return true;
    }

    // Digits read as a whole number (at most 18 of them).
    bool whole(std::uint64_t& value) {
        const std::size_t start = mAt;
        std::string number;
        // Eighteen digits stay below the limit of 64 bits, so stoull cannot throw for overflow.
        if (!digits(number) || number.size() > 18)
            return rewind(start);
        value = std::stoull(number);
        return true;
    }

    std::size_t position() const { return mAt; }
    bool rewind(std::size_t to) {
        mAt = to;
        return false;
    }

private:
    std::wstring_view mText;
    std::size_t mAt = 0;
};

// [feet '] [- or blanks] [inches ["]], at least one of the two.
bool readEngineering(Cursor& in, double& inches) {
    double first = 0.0;
    if (!in.decimal(first))
        return false;
    // Without a foot mark the number was inches: 6" gives 6. With one, 5'-6.5" gives 5 * 12 + 6.5
    // = 66.5.
    if (!in.take(L'\'')) {
        in.take(L'"');
        inches = first;
        return true;
    }
    const std::size_t afterFeet = in.position();
    if (!in.take(L'-'))
        in.skipBlanks();
    double rest = 0.0;
    if (!in.decimal(rest)) {
        // Feet alone; a dangling separator is left for the caller to refuse.
        in.rewind(afterFeet);
        inches = first * 12.0;
        return true;
    }
    in.take(L'"');
    inches = first * 12.0 + rest;
    return true;
}

// n/d with a denominator that is not 0.
bool readFraction(Cursor& in, double& value) {
    const std::size_t start = in.position();
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;
    // On any failure the position goes back to the start, so the caller can try another form on
    // the same text.
    if (!in.whole(numerator) || !in.take(L'/') || !in.whole(denominator) || denominator == 0)
        return in.rewind(start);
    value = static_cast<double>(numerator) / static_cast<double>(denominator);
    return true;
}

// n/d, w n/d, w-n/d, or a decimal number.
bool readFractional(Cursor& in, double& value) {
    const std::size_t start = in.position();
    // The plain fraction is tried first. For "1 3/4" it fails at the blank, then 1 is read as the
    // whole part and 3/4 added, giving 1.75.
    if (readFraction(in, value))
        return true;
    std::uint64_t whole = 0;
    if (in.whole(whole)) {
        const std::size_t afterWhole = in.position();
        bool separated = in.take(L'-');
        if (!separated) {
            in.skipBlanks();
            separated = in.position() > afterWhole;
        }
        double fraction = 0.0;
        if (separated && readFraction(in, fraction)) {
            value = static_cast<double>(whole) + fraction;
            return true;
        }
        // Back to the first digit, because the whole part may be the start of a decimal: "1.5"
        // stops after the 1 and is read again in full.
        in.rewind(start);
    }
    return in.decimal(value);
}

int variable(const wchar_t* name, int fallback) {
    const KoRxVariable* v = KoRxVariablesDictionary::get()->getVariable(name);
    // A variable that is missing, unreadable or not a short yields the fallback.
    return v && v->isReadable() && v->value().type == kRbShort ? v->value().shortValue : fallback;
}

int effectiveMode(int unitMode) {
    return unitMode == -1 ? variable(L"LUNITS", kDecimal) : unitMode;
}

bool fixed(double value, int precision, std::string& out) {
    // Room for the largest double: 309 digits, a sign, the point and at most 8 decimals.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (error != std::errc())
        return false;
    out.assign(buffer, end);
    return true;
}

bool formatEngineering(double value, int precision, std::string& out) {
    const double magnitude = std::fabs(value);
    double feet = std::floor(magnitude / 12.0);
    std::string inches;
    // The inches are rounded as text before the feet are final. At precision 2, 23.999 gives 1
    // foot and "12.00", which the carry below turns into 2'-0.00".
    if (!fixed(magnitude - feet * 12.0, precision, inches))
        return false;
    // Inches that round up to a whole foot carry.
    if (std::stod(inches) >= 12.0) {
        feet += 1.0;
        fixed(0.0, precision, inches);
    }
    std::string feetText;
    if (!fixed(feet, 0, feetText))
        return false;
    // The sign depends on the rounded result, so -0.001 at precision 2 is written as 0'-0.00"
    // without a minus.
    const bool negative = value < 0.0 && (feet > 0.0 || std::stod(inches) > 0.0);
    out.clear();
    if (negative)
        out.push_back('-');
    out.append(feetText).append("'-").append(inches).push_back('"');
    return true;
}

bool formatFractional(double value, int precision, std::string& out) {
    const std::uint64_t denominator = std::uint64_t{1} << precision;
    const double scaled = std::fabs(value) * static_cast<double>(denominator);
    // Keeps the product within what llround can return, which ends near 9.22e18.
    if (scaled >= 9.0e18)
        return false;
    // Rounding to whole steps comes before the split, so a carry needs no special case. At
    // precision 4, 2.75 is 44 sixteenths: whole 2 and 12/16, reduced by 4 to "2 3/4". At precision
    // 2, 0.999 rounds to 4 quarters and becomes "1".
    const std::uint64_t units = static_cast<std::uint64_t>(std::llround(scaled));
    const std::uint64_t whole = units / denominator;
    std::uint64_t numerator = units % denominator;
    std::uint64_t below = denominator;
    const std::uint64_t common = std::gcd(numerator, below);
    if (numerator != 0) {
        numerator /= common;
        below /= common;
    }
    out.clear();
    if (value < 0.0 && units != 0)
        out.push_back('-');
    // A zero whole part is left out before a fraction ("1/2") but written when it stands alone
    // ("0").
    if (numerator == 0 || whole != 0)
        out.append(std::to_string(whole));
    if (numerator != 0) {
        if (whole != 0)
            out.push_back(' ');
        out.append(std::to_string(numerator)).push_back('/');
        out.append(std::to_string(below));
    }
    return true;
}

} // namespace

Vorn::PromptStatus kodbDisToF(const wchar_t* text, int unitMode, double* value) {
    if (text == nullptr || value == nullptr)
        return Vorn::eError;
    const int mode = effectiveMode(unitMode);
    Cursor in(text);
    in.skipBlanks();
    // The sign is taken once and applies to the entire distance: -5'-6" is -66, not -54. No blank
    // may follow it.
    const double sign = in.sign();
    double read = 0.0;
    bool ok = false;
    switch (mode) {
    case kDecimal:
        ok = in.decimal(read);
        break;
    case kEngineering:
        ok = readEngineering(in, read);
        break;
    case kFractional:
        ok = readFractional(in, read);
        break;
    default:
        return Vorn::eError;
    }
    in.skipBlanks();
    // Left-over text refuses the input, such as the "e" of "3e" or the dash of "5'-". The caller's
    // value is untouched on every error.
    if (!ok || !in.atEnd() || !std::isfinite(read))
        return Vorn::eError;
    *value = sign * read;
    return Vorn::eNormal;
}

Vorn::PromptStatus kodbRToS(double value, int unitMode, int precision, wchar_t* buffer,
                            std::size_t size) {
    // Emptied before any check, so a failed call leaves an empty string rather than old text,
    // given room for one character.
    if (buffer != nullptr && size > 0)
        buffer[0] = L'\0';
    const int mode = effectiveMode(unitMode);
    const int digits = precision == -1 ? variable(L"LUPREC", 4) : precision;
    if (buffer == nullptr || !std::isfinite(value) || digits < 0 || digits > kMaxPrecision)
        return Vorn::eError;
    std::string out;
    bool ok = false;
    switch (mode) {
    case kDecimal:
        ok = fixed(value, digits, out);
        break;
    case kEngineering:
        ok = formatEngineering(value, digits, out);
        break;
    case kFractional:
        ok = formatFractional(value, digits, out);
        break;
    default:
        return Vorn::eError;
    }
    // The size counts the terminator: "2 3/4" needs 6 characters. Text that does not fit is
    // refused, not cut short.
    if (!ok || out.size() + 1 > size)
        return Vorn::eError;
    for (std::size_t i = 0; i < out.size(); ++i)
        buffer[i] = static_cast<wchar_t>(out[i]);
    buffer[out.size()] = L'\0';
    return Vorn::eNormal;
}

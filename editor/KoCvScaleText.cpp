/*
 * Turns typed scale text into a number: it finds one separator, picks a single unit mode for the
 * whole text and divides the two sides. partValue() turns a side that cannot be read into 0 and
 * leaves the refusal to parse(), which tests the divisor before dividing and the quotient after.
 * The caller's value is cleared first and written again only on success.
 */
#include "editor/KoCvScaleText.h"

#include "kodb/KoDbDistanceText.h"

#include <cmath>
#include <string>

namespace {

constexpr int kDecimalMode = 2;
constexpr int kFeetAndInchesMode = 3;
constexpr int kFractionalMode = 5;

// 0 for a part that does not read.
double partValue(std::wstring_view part, int unitMode) {
    double value = 0.0;
    // The copy supplies the terminating null that a view into the middle of the text lacks.
    const std::wstring text(KoCvScaleText::trim(part));
    return kodbDisToF(text.c_str(), unitMode, &value) == Vorn::eNormal ? value : 0.0;
}

} // namespace

std::wstring_view KoCvScaleText::trim(std::wstring_view text) {
    constexpr std::wstring_view kBlanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool KoCvScaleText::parse(std::wstring_view input, double threshold, double& value) {
    value = 0.0;
    const std::wstring_view text = trim(input);
    // A colon or equals sign wins over a slash, so "1/2:1/4" divides two fractions and gives 2,
    // while "1/2/4" is refused.
    std::size_t separator = text.find_first_of(L":=");
    if (separator == std::wstring_view::npos) {
        separator = text.find(L'/');
        if (separator != std::wstring_view::npos &&
            text.find(L'/', separator + 1) != std::wstring_view::npos)
            return false;
    }
    if (separator == std::wstring_view::npos) {
        double number = 0.0;
        const std::wstring whole(text);
        if (kodbDisToF(whole.c_str(), kDecimalMode, &number) != Vorn::eNormal || !(number > 0.0))
            return false;
        value = number;
        return true;
    }
    const int mode = text.find_first_of(L"'\"") != std::wstring_view::npos ? kFeetAndInchesMode
                     : text.find(L'/') != std::wstring_view::npos          ? kFractionalMode
                                                                           : kDecimalMode;
    const double left = partValue(text.substr(0, separator), mode);
    const double right = partValue(text.substr(separator + 1), mode);
    if (std::fabs(right) <= threshold)
        return false;
    const double quotient = left / right;
    // Written as a negation so that a quotient that is not a number is refused too.
    if (!(quotient > threshold) || !std::isfinite(quotient))
        return false;
    value = quotient;
    return true;
}

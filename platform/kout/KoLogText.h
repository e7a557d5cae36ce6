#pragma once
// The forms in which the stand-ins' call logs write the arguments of a call,
// so a test compares them as text: reals with 17 significant digits (they
// read back exactly), points as (x,y,z), lists of numbers as [1,2], text in
// quotes, arguments separated by ", ".

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kotest {

inline std::string realText(double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    return number;
}

inline std::string pointText(double x, double y, double z) {
    std::string text(1, '(');
    text += realText(x);
    text += ',';
    text += realText(y);
    text += ',';
    text += realText(z);
    text += ')';
    return text;
}

inline std::string numbersText(const std::vector<std::uint64_t>& numbers) {
    std::string text(1, '[');
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(numbers[i]);
    }
    text += ']';
    return text;
}

inline std::string quotedText(std::string_view value) {
    std::string text(1, '"');
    text += value;
    text += '"';
    return text;
}

inline std::string argumentsText(std::initializer_list<std::string> arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty())
            text += ", ";
        text += argument;
    }
    return text;
}

} // namespace kotest

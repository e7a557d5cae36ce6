#pragma once
// A typed scale: "1:2" and "1=2" (left over right), "1/4" (one slash, each
// side read as a fraction), or one number. Feet and inches are read where
// the text holds an apostrophe or a double quote ("1\"=1'" is 1:12). A text
// must be read whole and give a finite value above the threshold; anything
// else is refused with the value 0.

#include <string_view>

class KoCvScaleText {
public:
    static bool parse(std::wstring_view text, double threshold, double& value);
    // Without blanks, tabs and line ends at either end.
    static std::wstring_view trim(std::wstring_view text);
};

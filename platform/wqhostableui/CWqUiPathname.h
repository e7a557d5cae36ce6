#pragma once
// A path name the user typed: parsed once, then made full.

#include <cstddef>
#include <string>

class CWqUiPathname {
public:
    // Blanks around the text and one pair of enclosing double quotes are
    // dropped. False for an empty name, or one holding a control character
    // or a double quote.
    bool Parse(const wchar_t* text);
    // The parsed name made absolute (from the current folder) with "." and
    // ".." resolved by name. False without a parsed name, or when the path
    // and its terminating zero do not fit in size characters (the buffer is
    // then empty).
    bool GetFullPath(wchar_t* buffer, std::size_t size) const;

private:
    std::wstring mName;
};

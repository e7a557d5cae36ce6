/*
 * Cleans a typed path name and later resolves it against the current folder. Parse must succeed
 * before GetFullPath can, since the stored name is the only thing passed between them.
 */
#include "wqhostableui/CWqUiPathname.h"

#include "win/Utf16.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

bool CWqUiPathname::Parse(const wchar_t* text) {
    // Cleared first, so a failed parse leaves no earlier name behind.
    mName.clear();
    std::wstring name = text != nullptr ? text : L"";
    const std::size_t first = name.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return false;
    name = name.substr(first, name.find_last_not_of(L" \t") - first + 1);
    // The size test keeps a lone quote from counting as a pair. Blanks inside the quotes stay.
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
        name = name.substr(1, name.size() - 2);
    if (name.empty() || std::any_of(name.begin(), name.end(), [](wchar_t c) {
            return c == L'"' || std::iswcntrl(static_cast<wint_t>(c));
        }))
        return false;
    mName = std::move(name);
    return true;
}

bool CWqUiPathname::GetFullPath(wchar_t* buffer, std::size_t size) const {
    if (buffer != nullptr && size > 0)
        buffer[0] = L'\0';
    if (mName.empty() || buffer == nullptr)
        return false;
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(win::toUtf8(mName)), error);
    if (error)
        return false;
    const std::wstring full = win::fromUtf8(absolute.lexically_normal().string());
    // Equality fails too, as the terminating zero needs a place: 10 characters need a size of 11.
    if (full.size() >= size)
        return false;
    std::copy(full.begin(), full.end(), buffer);
    buffer[full.size()] = L'\0';
    return true;
}

/*
 * Parses the resource text format into tables keyed by number, and derives the numbered table from
 * such a table. Each line loses its indent, is split into keyword, number and unescaped text, and
 * is stored by keyword. The first bad line ends the parse with an error naming it, so no partial
 * table gets out.
 */
#include "kout/ResourceFile.h"

#include "kout/Format.h"

#include <sstream>

namespace kout {
namespace {

std::wstring unescape(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character drops out and that character stays, so an escaped
        // backslash gives one. A lone backslash at the end of the text is kept.
        if (text[i] == L'\\' && i + 1 < text.size()) {
            wchar_t next = text[++i];
            out += next == L'n' ? L'\n' : next == L't' ? L'\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool parseId(const std::wstring& token, UINT& id) {
    // Nine digits at most, 999999999, fit a 32-bit UINT and keep std::stoul from throwing.
    if (token.empty() || token.size() > 9 ||
        token.find_first_not_of(L"0123456789") != std::wstring::npos) {
        return false;
    }
    id = static_cast<UINT>(std::stoul(token));
    return true;
}

// "keyword id rest-of-line"
bool splitEntry(const std::wstring& line, std::wstring& keyword, UINT& id, std::wstring& text) {
    // Exactly one space separates the parts: a second one before the number makes idText empty and
    // the entry fails. "string 12" alone is valid and gives an empty text.
    std::size_t first = line.find(L' ');
    if (first == std::wstring::npos) {
        return false;
    }
    keyword = line.substr(0, first);
    std::size_t second = line.find(L' ', first + 1);
    std::wstring idText = line.substr(first + 1, second == std::wstring::npos ? std::wstring::npos
                                                                              : second - first - 1);
    text = second == std::wstring::npos ? L"" : unescape(line.substr(second + 1));
    return parseId(idText, id);
}

std::wstring withoutIndent(const std::wstring& line) {
    // Trailing blanks belong to the text (prompts end in ": ").
    std::size_t start = line.find_first_not_of(L" \t");
    // Drops the carriage return of CRLF files. For a line holding only "\r", start is 0 and end is
    // npos, so the length wraps round to 0 and the line counts as blank.
    std::size_t end = line.find_last_not_of(L"\r");
    return start == std::wstring::npos ? L"" : line.substr(start, end - start + 1);
}

} // namespace

std::optional<ResourceTable> parseResourceText(const std::wstring& text, std::wstring& error) {
    ResourceTable table;
    // Points into table.menus; std::map nodes do not move, so it stays valid while more menus are
    // added.
    KoUtMenuResource* currentMenu = nullptr;
    std::wistringstream lines(text);
    std::wstring raw;
    int number = 0;
    auto fail = [&](const wchar_t* why) {
        error = L"line " + std::to_wstring(number) + L": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++number;
        std::wstring line = withoutIndent(raw);
        if (line.empty() || line[0] == L'#') {
            continue;
        }
        std::wstring keyword;
        std::wstring body;
        UINT id = 0;
        if (!splitEntry(line, keyword, id, body)) {
            return fail(L"expected a keyword and a number");
        }
        if (keyword == L"string") {
            if (!table.strings.emplace(id, body).second) {
                return fail(L"string number used twice");
            }
        } else if (keyword == L"menu") {
            auto [it, added] = table.menus.emplace(id, KoUtMenuResource{id, body, {}});
            if (!added) {
                return fail(L"menu number used twice");
            }
            currentMenu = &it->second;
        } else if (keyword == L"item") {
            if (currentMenu == nullptr) {
                return fail(L"menu item outside a menu");
            }
            currentMenu->items.push_back(KoUtMenuItem{id, body});
        } else if (keyword == L"cursor") {
            if (!table.cursors.emplace(id, KoUtCursorResource{id, body}).second) {
                return fail(L"cursor number used twice");
            }
        } else {
            return fail(L"unknown keyword");
        }
    }
    return table;
}

ResourceTable numberedTable(const ResourceTable& table) {
    ResourceTable numbered = table;
    for (auto& [id, text] : numbered.strings) {
        if (text.find(L" _ ") != std::wstring::npos) {
            continue;
        }
        // String 7 without conversions becomes "[7]".
        std::wstring shown = L"[" + std::to_wstring(id);
        for (const std::wstring& conversion : conversions(text)) {
            shown += L":" + conversion;
        }
        text = shown + L"]";
    }
    return numbered;
}

} // namespace kout

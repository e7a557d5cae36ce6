#pragma once
// Reading the resource data file (format in KoUtResource.h).

#include "kout/KoUtResource.h"

#include <map>
#include <optional>
#include <string>

namespace kout {

struct ResourceTable {
    std::map<UINT, std::wstring> strings;
    std::map<UINT, KoUtMenuResource> menus;
    std::map<UINT, KoUtCursorResource> cursors;
};

// Empty when the text is malformed; 'error' then names the line.
std::optional<ResourceTable> parseResourceText(const std::wstring& text, std::wstring& error);

// The table tests use: every string but a keyword list shows its number and
// conversions, e.g. "[215:%d]".
ResourceTable numberedTable(const ResourceTable& table);

} // namespace kout

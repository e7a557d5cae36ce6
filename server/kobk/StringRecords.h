#pragma once
// Strings in the exchanged records: a 32-bit count of UTF-16 code units, then
// the units, 2 bytes each, no terminator.

#include "server/kobk/ByteCursor.h"

#include <string>
#include <string_view>
#include <vector>

namespace kobk {

ByteCursor& writeString(ByteCursor& cursor, std::wstring_view text);
// A count larger than the bytes left marks the image cut off and keeps the text.
ByteCursor& readString(ByteCursor& cursor, std::wstring& text);

// A 32-bit count, then the strings.
ByteCursor& writeStringList(ByteCursor& cursor, const std::vector<std::wstring>& texts);
ByteCursor& readStringList(ByteCursor& cursor, std::vector<std::wstring>& texts);

} // namespace kobk

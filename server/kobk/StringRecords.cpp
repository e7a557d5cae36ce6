#include "server/kobk/StringRecords.h"

#include "server/kobk/RecordCodec.h"
#include "win/Utf16.h"

#include <limits>

namespace kobk {

ByteCursor& writeString(ByteCursor& cursor, std::wstring_view text) {
    const std::u16string units = win::toUtf16(text);
    if (units.size() > std::numeric_limits<std::uint32_t>::max()) {
        cursor.setFailed();
        return cursor;
    }
    cursor.write(static_cast<std::uint32_t>(units.size()));
    if constexpr (std::endian::native == std::endian::little) {
        cursor.append(units.data(), units.size() * sizeof(char16_t));
    } else {
        for (char16_t unit : units)
            cursor.write(static_cast<std::uint16_t>(unit));
    }
    return cursor;
}

ByteCursor& readString(ByteCursor& cursor, std::wstring& text) {
    std::uint32_t count = 0;
    if (!cursor.read(count))
        return cursor;
    const std::uint64_t bytes = std::uint64_t{count} * sizeof(char16_t);
    if (bytes > cursor.remaining()) {
        cursor.markTruncated();
        return cursor;
    }
    std::u16string units(count, u'\0');
    if constexpr (std::endian::native == std::endian::little) {
        cursor.take(units.data(), bytes);
    } else {
        for (char16_t& unit : units) {
            std::uint16_t value = 0;
            cursor.read(value);
            unit = static_cast<char16_t>(value);
        }
    }
    text = win::fromUtf16(units);
    return cursor;
}

ByteCursor& writeStringList(ByteCursor& cursor, const std::vector<std::wstring>& texts) {
    RecordWriter writer(cursor);
    writer.texts(texts);
    return cursor;
}

ByteCursor& readStringList(ByteCursor& cursor, std::vector<std::wstring>& texts) {
    RecordReader reader(cursor);
    reader.texts(texts);
    return cursor;
}

} // namespace kobk

#include "server/kobk/StringRecords.h"

#include "server/kobk/RecordCodec.h"

#include <limits>

namespace kobk {

namespace {

// Code units go straight between the text and the image, with no UTF-16
// string in between; the mapping is the platform's (win::toUtf16 and
// win::fromUtf16): a value that is no Unicode scalar travels as U+FFFD, an
// unpaired surrogate arrives as U+FFFD.
static_assert(sizeof(wchar_t) == 4, "texts hold one code point per character");

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) {
    return c - 0xD800 < 0x800;
}

// 1 for a surrogate, else 0, without a branch.
std::uint32_t isSurrogateBits(std::uint32_t c) {
    return static_cast<std::uint32_t>((c & 0xFFFFF800) == 0xD800);
}

// Texts of characters that are each one code unit of their own value are the
// common case; the checks below have no early exit so the compiler can
// vectorise them.
bool isPlain(std::wstring_view text) {
    std::uint32_t other = 0;
    for (wchar_t character : text) {
        const auto c = static_cast<std::uint32_t>(character);
        other |= static_cast<std::uint32_t>(c >= 0x10000) | isSurrogateBits(c);
    }
    return other == 0;
}

char32_t scalarOf(wchar_t character) {
    const auto c = static_cast<char32_t>(character);
    return c > 0x10FFFF || isSurrogate(c) ? kReplacement : c;
}

std::uint64_t unitCount(std::wstring_view text) {
    std::uint64_t units = text.size();
    for (wchar_t character : text)
        units += scalarOf(character) >= 0x10000 ? 1 : 0;
    return units;
}

void putUnit(std::uint8_t*& bytes, char32_t unit) {
    ByteCursor::toLittleEndian(static_cast<std::uint16_t>(unit), bytes);
    bytes += sizeof(char16_t);
}

void encode(std::wstring_view text, std::uint8_t* bytes) {
    for (wchar_t character : text) {
        const char32_t c = scalarOf(character);
        if (c < 0x10000) {
            putUnit(bytes, c);
        } else {
            putUnit(bytes, 0xD800 + ((c - 0x10000) >> 10));
            putUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
}

void encodePlain(std::wstring_view text, std::uint8_t* bytes) {
    for (std::size_t i = 0; i < text.size(); ++i)
        ByteCursor::toLittleEndian(static_cast<std::uint16_t>(text[i]), bytes + 2 * i);
}

char32_t unitAt(const std::uint8_t* bytes, std::uint64_t index) {
    return ByteCursor::fromLittleEndian<std::uint16_t>(bytes + index * sizeof(char16_t));
}

// Decodes into the text's own storage, which never needs more characters
// than there are units: first unit by unit, again by pairs only when the units
// hold a surrogate.
void decode(const std::uint8_t* bytes, std::uint32_t count, std::wstring& text) {
    text.resize(count);
    wchar_t* characters = text.data();
    std::uint32_t surrogates = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t unit = unitAt(bytes, i);
        surrogates |= isSurrogateBits(unit);
        characters[i] = static_cast<wchar_t>(unit);
    }
    if (surrogates == 0)
        return;
    std::size_t length = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        char32_t c = unitAt(bytes, i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && unitAt(bytes, i + 1) >= 0xDC00 &&
            unitAt(bytes, i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(bytes, i + 1) - 0xDC00);
            ++i;
        } else if (isSurrogate(c)) {
            c = kReplacement;
        }
        characters[length++] = static_cast<wchar_t>(c);
    }
    text.resize(length);
}

} // namespace

ByteCursor& writeString(ByteCursor& cursor, std::wstring_view text) {
    const bool plain = isPlain(text);
    const std::uint64_t units = plain ? text.size() : unitCount(text);
    if (units > std::numeric_limits<std::uint32_t>::max()) {
        cursor.setFailed();
        return cursor;
    }
    cursor.write(static_cast<std::uint32_t>(units));
    if (units == 0)
        return cursor;
    if (std::uint8_t* bytes = cursor.appendSpan(units * sizeof(char16_t)))
        plain ? encodePlain(text, bytes) : encode(text, bytes);
    return cursor;
}

ByteCursor& readString(ByteCursor& cursor, std::wstring& text) {
    std::uint32_t count = 0;
    if (!cursor.read(count))
        return cursor;
    if (count == 0) {
        text.clear();
        return cursor;
    }
    if (const std::uint8_t* bytes = cursor.takeSpan(std::uint64_t{count} * sizeof(char16_t)))
        decode(bytes, count, text);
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

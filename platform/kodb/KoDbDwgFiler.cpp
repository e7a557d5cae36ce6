/*
 * Appends values to a byte buffer and reads them back through a cursor. Writes end in put and
 * fixed-size reads in take, which checks what is left and latches the first failure. No type marks
 * are stored, so a reader must ask for the same types in the order they were written. Since reads
 * after a failure give zeros, a caller may read several fields and check status() once.
 */
#include "kodb/KoDbDwgFiler.h"

#include "win/Utf16.h"

#include <bit>
#include <cstring>

// Numbers are copied straight from memory, so a big-endian machine would produce a different file
// layout.
static_assert(std::endian::native == std::endian::little, "the byte images are little-endian");

void KoDbDwgFiler::put(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    mBytes.insert(mBytes.end(), first, first + size);
}

// The cursor stays at or below the size, so the subtraction cannot wrap. With 10 bytes and the
// cursor at 6, a 32-bit read fits, while a 64-bit one fails, zeroes its target and leaves the
// cursor in place.
bool KoDbDwgFiler::take(void* data, std::size_t size) {
    if (mStatus != eOk || mBytes.size() - mCursor < size) {
        mStatus = eInvalidInput;
        std::memset(data, 0, size);
        return false;
    }
    std::memcpy(data, mBytes.data() + mCursor, size);
    mCursor += size;
    return true;
}

void KoDbDwgFiler::writeBool(bool value) {
    std::uint8_t byte = value ? 1 : 0;
    put(&byte, 1);
}
void KoDbDwgFiler::writeInt16(std::int16_t value) {
    put(&value, sizeof value);
}
void KoDbDwgFiler::writeInt32(std::int32_t value) {
    put(&value, sizeof value);
}
void KoDbDwgFiler::writeUInt32(std::uint32_t value) {
    put(&value, sizeof value);
}
void KoDbDwgFiler::writeUInt64(std::uint64_t value) {
    put(&value, sizeof value);
}
void KoDbDwgFiler::writeDouble(double value) {
    put(&value, sizeof value);
}
void KoDbDwgFiler::writeXY(const KoDbXY& value) {
    for (double v : value) {
        writeDouble(v);
    }
}
void KoDbDwgFiler::writeXYZ(const KoDbXYZ& value) {
    for (double v : value) {
        writeDouble(v);
    }
}
// The count is in UTF-16 units, not characters: "AB" takes 4 + 4 bytes, and a character beyond
// U+FFFF counts as two.
void KoDbDwgFiler::writeString(const std::wstring& value) {
    std::u16string units = win::toUtf16(value);
    writeUInt32(static_cast<std::uint32_t>(units.size()));
    for (char16_t unit : units) {
        std::uint16_t u = unit;
        put(&u, sizeof u);
    }
}
void KoDbDwgFiler::writeBytes(std::span<const std::uint8_t> value) {
    writeUInt32(static_cast<std::uint32_t>(value.size()));
    put(value.data(), value.size());
}

bool KoDbDwgFiler::readBool() {
    std::uint8_t byte = 0;
    take(&byte, 1);
    // writeBool stores 0 or 1 only, so another value means the bytes are not a bool.
    if (byte > 1) {
        fail();
        return false;
    }
    return byte == 1;
}
std::int16_t KoDbDwgFiler::readInt16() {
    std::int16_t v = 0;
    take(&v, sizeof v);
    return v;
}
std::int32_t KoDbDwgFiler::readInt32() {
    std::int32_t v = 0;
    take(&v, sizeof v);
    return v;
}
std::uint32_t KoDbDwgFiler::readUInt32() {
    std::uint32_t v = 0;
    take(&v, sizeof v);
    return v;
}
std::uint64_t KoDbDwgFiler::readUInt64() {
    std::uint64_t v = 0;
    take(&v, sizeof v);
    return v;
}
double KoDbDwgFiler::readDouble() {
    double v = 0.0;
    take(&v, sizeof v);
    return v;
}
KoDbXY KoDbDwgFiler::readXY() {
    KoDbXY v{};
    for (double& d : v) {
        d = readDouble();
    }
    return v;
}
KoDbXYZ KoDbDwgFiler::readXYZ() {
    KoDbXYZ v{};
    for (double& d : v) {
        d = readDouble();
    }
    return v;
}
std::wstring KoDbDwgFiler::readString() {
    // The test divides the bytes left instead of doubling the count, which could wrap in 32 bits:
    // with 7 bytes left, 3 units fit and a count of 4 fails.
    std::uint32_t count = readUInt32();
    // Checked before allocating, so a hostile count cannot ask for gigabytes.
    if (mStatus != eOk || (mBytes.size() - mCursor) / 2 < count) {
        fail();
        return {};
    }
    std::u16string units(count, u'\0');
    for (char16_t& unit : units) {
        std::uint16_t u = 0;
        take(&u, sizeof u);
        unit = u;
    }
    // The host's names are C strings: every look-up would cut a name at a
    // U+0000, and the drawing would be saved under the cut name.
    if (units.find(u'\0') != std::u16string::npos) {
        fail();
        return {};
    }
    return win::fromUtf16(units);
}
std::vector<std::uint8_t> KoDbDwgFiler::readBytes() {
    // A stored count of zero also gives an empty vector, so only status() tells it from a failure.
    std::uint32_t count = readUInt32();
    if (mStatus != eOk || mBytes.size() - mCursor < count) {
        fail();
        return {};
    }
    std::vector<std::uint8_t> bytes(mBytes.begin() + static_cast<std::ptrdiff_t>(mCursor),
                                    mBytes.begin() + static_cast<std::ptrdiff_t>(mCursor + count));
    mCursor += count;
    return bytes;
}

/*
 * Encodes and decodes numbers, points and raw bytes as a plain little-endian stream. The integer
 * methods funnel into one pair that moves a given number of bytes, and reals travel as their
 * 64-bit patterns. Reading advances a position in the caller's bytes while writing appends to a
 * separate buffer, so the two do not affect each other. Nothing in the stream tells types or
 * lengths, so a reader has to ask for the same types in the same order as the writer.
 */
#include "geomentobj/KoByteFiler.h"

#include <bit>
#include <cstring>

using KoGe::ErrorStatus;

// The bytes 34 12 (hex) read with width 2 give 0x1234. When too few are left, neither the value
// nor the position changes.
bool KoByteFiler::take(std::uint64_t& value, int width) {
    if (bytesLeft() < static_cast<std::size_t>(width))
        return false;
    std::uint64_t result = 0;
    // Widened before the shift, because a byte would otherwise be shifted as an int, too narrow
    // for the upper half of a 64-bit value.
    for (int i = 0; i < width; ++i)
        result |= static_cast<std::uint64_t>(mIn[mInPos + i]) << (8 * i);
    mInPos += static_cast<std::size_t>(width);
    value = result;
    return true;
}

// Writes the low 'width' bytes and drops the rest, lowest first: 0x1234 with width 2 becomes 34
// 12.
void KoByteFiler::put(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        mOut.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool KoByteFiler::takeReals(double* values, int n) {
    // Three reals need 24 bytes; with 23 left nothing is consumed. After this test the single
    // reads below cannot run short, so their answers are not looked at.
    if (bytesLeft() < static_cast<std::size_t>(8 * n))
        return false;
    for (int i = 0; i < n; ++i) {
        std::uint64_t bits = 0;
        take(bits, 8);
        values[i] = std::bit_cast<double>(bits);
    }
    return true;
}

// The size of the type decides how many bytes are read, so changing a method's type changes the
// stream's layout.
template <class Int>
ErrorStatus KoByteFiler::readInteger(Int* value) {
    std::uint64_t bits = 0;
    if (!take(bits, sizeof(Int)))
        return KoGe::kEndOfFile;
    *value = static_cast<Int>(bits);
    return KoGe::kOk;
}

template <class Int>
ErrorStatus KoByteFiler::writeInteger(Int value) {
    // A negative value is sign-extended and then cut to its width: the 16-bit -2 is written as FE
    // FF and reads back as -2.
    put(static_cast<std::uint64_t>(value), sizeof(Int));
    return KoGe::kOk;
}

// A flag takes four bytes, and a nonzero word in any of them counts as true.
ErrorStatus KoByteFiler::readBool(bool* value) {
    std::uint32_t word = 0;
    const ErrorStatus status = readInteger(&word);
    if (status == KoGe::kOk)
        *value = word != 0;
    return status;
}
ErrorStatus KoByteFiler::writeBool(bool value) {
    return writeInteger<std::uint32_t>(value ? 1 : 0);
}
ErrorStatus KoByteFiler::readChar(char* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeChar(char value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readInt8(std::int8_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeInt8(std::int8_t value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readInt16(std::int16_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeInt16(std::int16_t value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readInt32(std::int32_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeInt32(std::int32_t value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readUInt8(std::uint8_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeUInt8(std::uint8_t value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readUInt16(std::uint16_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeUInt16(std::uint16_t value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readUInt32(std::uint32_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeUInt32(std::uint32_t value) {
    return writeInteger(value);
}
ErrorStatus KoByteFiler::readUInt64(std::uint64_t* value) {
    return readInteger(value);
}
ErrorStatus KoByteFiler::writeUInt64(std::uint64_t value) {
    return writeInteger(value);
}

ErrorStatus KoByteFiler::readDouble(double* value) {
    return takeReals(value, 1) ? KoGe::kOk : KoGe::kEndOfFile;
}
ErrorStatus KoByteFiler::writeDouble(double value) {
    // The bit pattern is kept, so negative zero and infinities come back as they were.
    put(std::bit_cast<std::uint64_t>(value), 8);
    return KoGe::kOk;
}

// Both coordinates are read before the point is assigned, so with 15 bytes left the point stays as
// it was.
ErrorStatus KoByteFiler::readPoint2d(KoGePoint2d* value) {
    double r[2];
    if (!takeReals(r, 2))
        return KoGe::kEndOfFile;
    *value = KoGePoint2d(r[0], r[1]);
    return KoGe::kOk;
}
ErrorStatus KoByteFiler::writePoint2d(const KoGePoint2d& value) {
    // The first status can be dropped because writing a real reports kOk in any case.
    writeDouble(value.x);
    return writeDouble(value.y);
}
ErrorStatus KoByteFiler::readVector2d(KoGeVector2d* value) {
    double r[2];
    if (!takeReals(r, 2))
        return KoGe::kEndOfFile;
    *value = KoGeVector2d{r[0], r[1]};
    return KoGe::kOk;
}
ErrorStatus KoByteFiler::writeVector2d(const KoGeVector2d& value) {
    writeDouble(value.x);
    return writeDouble(value.y);
}
// Three reals in the order x, y, z, without a count or a tag, which gives the same 24 bytes as a
// 3D vector.
ErrorStatus KoByteFiler::readPoint3d(KoGePoint3d* value) {
    double r[3];
    if (!takeReals(r, 3))
        return KoGe::kEndOfFile;
    *value = KoGePoint3d(r[0], r[1], r[2]);
    return KoGe::kOk;
}
ErrorStatus KoByteFiler::writePoint3d(const KoGePoint3d& value) {
    writeDouble(value.x);
    writeDouble(value.y);
    return writeDouble(value.z);
}
ErrorStatus KoByteFiler::readVector3d(KoGeVector3d* value) {
    double r[3];
    if (!takeReals(r, 3))
        return KoGe::kEndOfFile;
    *value = KoGeVector3d(r[0], r[1], r[2]);
    return KoGe::kOk;
}
ErrorStatus KoByteFiler::writeVector3d(const KoGeVector3d& value) {
    writeDouble(value.x);
    writeDouble(value.y);
    return writeDouble(value.z);
}

ErrorStatus KoByteFiler::readBytes(void* buffer, std::int32_t count) {
    // The sign is tested first; a negative count turned into a size would be enormous.
    if (count < 0 || bytesLeft() < static_cast<std::size_t>(count))
        return KoGe::kEndOfFile;
    // An empty read succeeds even at the end and even with null pointers, which must not reach
    // memcpy.
    if (count > 0)
        std::memcpy(buffer, mIn + mInPos, static_cast<std::size_t>(count));
    mInPos += static_cast<std::size_t>(count);
    return KoGe::kOk;
}
// Writes no length, so the reader has to learn the count some other way. A negative count gives
// kInvalidInput here, while reading answers kEndOfFile.
ErrorStatus KoByteFiler::writeBytes(const void* buffer, std::int32_t count) {
    if (count < 0)
        return KoGe::kInvalidInput;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    mOut.insert(mOut.end(), bytes, bytes + count);
    return KoGe::kOk;
}

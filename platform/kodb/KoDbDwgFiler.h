#pragma once
// The byte filer objects write their fields to and read them back from, for
// the drawing file and for the undo history. Little-endian, no padding; text
// as a 32-bit count of UTF-16 code units followed by the units. A read past
// the end, of a wrong-sized field or of text holding U+0000 latches a
// failure: every later read answers zero values and status() stays
// eInvalidInput.

#include "kodb/KoDbObjectId.h"
#include "kodb/KoDbXyz.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class KoDbDwgFiler {
public:
    // A filer that writes into an empty buffer.
    KoDbDwgFiler() = default;
    // A filer that reads the given bytes.
    explicit KoDbDwgFiler(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}

    enum Status : int { eOk = 0, eInvalidInput = 1 };
    Status status() const { return mStatus; }
    bool atEnd() const { return mCursor == mBytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return mBytes; }
    std::vector<std::uint8_t> takeBytes() { return std::move(mBytes); }

    void writeBool(bool value);
    void writeInt16(std::int16_t value);
    void writeInt32(std::int32_t value);
    void writeUInt32(std::uint32_t value);
    void writeUInt64(std::uint64_t value);
    void writeDouble(double value);
    void writeXY(const KoDbXY& value);
    void writeXYZ(const KoDbXYZ& value);
    void writeString(const std::wstring& value);
    void writeHandle(KoDbHandle value) { writeUInt64(value.value()); }
    void writeBytes(std::span<const std::uint8_t> value);

    bool readBool();
    std::int16_t readInt16();
    std::int32_t readInt32();
    std::uint32_t readUInt32();
    std::uint64_t readUInt64();
    double readDouble();
    KoDbXY readXY();
    KoDbXYZ readXYZ();
    std::wstring readString();
    KoDbHandle readHandle() { return KoDbHandle(readUInt64()); }
    std::vector<std::uint8_t> readBytes();

    // Latches the failure (a reader found a value out of its range).
    void fail() { mStatus = eInvalidInput; }

private:
    void put(const void* data, std::size_t size);
    bool take(void* data, std::size_t size);

    std::vector<std::uint8_t> mBytes;
    std::size_t mCursor = 0;
    Status mStatus = eOk;
};

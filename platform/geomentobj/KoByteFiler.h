#pragma once
// A geometry filer over bytes, little-endian, no padding: made empty it
// appends what is written; made over bytes it reads them in order and fails
// with kEndOfFile, leaving the destination alone, once they run out. The
// bytes read are not copied; they must outlive the filer.

#include "koge/KoGeFiler.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KoByteFiler : public KoGeFiler {
public:
    KoByteFiler() = default;
    KoByteFiler(const std::uint8_t* data, std::size_t size) : mIn(data), mInSize(size) {}

    const std::vector<std::uint8_t>& written() const { return mOut; }
    std::vector<std::uint8_t> takeWritten() { return std::move(mOut); }
    std::size_t bytesLeft() const { return mInSize - mInPos; }

    KoGe::ErrorStatus readBool(bool* value) override;
    KoGe::ErrorStatus writeBool(bool value) override;
    KoGe::ErrorStatus readChar(char* value) override;
    KoGe::ErrorStatus writeChar(char value) override;
    KoGe::ErrorStatus readInt8(std::int8_t* value) override;
    KoGe::ErrorStatus writeInt8(std::int8_t value) override;
    KoGe::ErrorStatus readAlignment() override { return KoGe::kOk; }
    KoGe::ErrorStatus writeAlignment() override { return KoGe::kOk; }
    KoGe::ErrorStatus readInt16(std::int16_t* value) override;
    KoGe::ErrorStatus writeInt16(std::int16_t value) override;
    KoGe::ErrorStatus readInt32(std::int32_t* value) override;
    KoGe::ErrorStatus writeInt32(std::int32_t value) override;
    KoGe::ErrorStatus readUInt8(std::uint8_t* value) override;
    KoGe::ErrorStatus writeUInt8(std::uint8_t value) override;
    KoGe::ErrorStatus readUInt16(std::uint16_t* value) override;
    KoGe::ErrorStatus writeUInt16(std::uint16_t value) override;
    KoGe::ErrorStatus readUInt32(std::uint32_t* value) override;
    KoGe::ErrorStatus writeUInt32(std::uint32_t value) override;
    KoGe::ErrorStatus readDouble(double* value) override;
    KoGe::ErrorStatus writeDouble(double value) override;
    KoGe::ErrorStatus readPoint2d(KoGePoint2d* value) override;
    KoGe::ErrorStatus writePoint2d(const KoGePoint2d& value) override;
    KoGe::ErrorStatus readPoint3d(KoGePoint3d* value) override;
    KoGe::ErrorStatus writePoint3d(const KoGePoint3d& value) override;
    KoGe::ErrorStatus readVector2d(KoGeVector2d* value) override;
    KoGe::ErrorStatus writeVector2d(const KoGeVector2d& value) override;
    KoGe::ErrorStatus readVector3d(KoGeVector3d* value) override;
    KoGe::ErrorStatus writeVector3d(const KoGeVector3d& value) override;
    KoGe::ErrorStatus flush() override { return KoGe::kOk; }
    KoGe::ErrorStatus readBytes(void* buffer, std::int32_t count) override;
    KoGe::ErrorStatus writeBytes(const void* buffer, std::int32_t count) override;
    ~KoByteFiler() override = default;

    KoGe::ErrorStatus readUInt64(std::uint64_t* value);
    KoGe::ErrorStatus writeUInt64(std::uint64_t value);

private:
    // Little-endian unsigned of 'width' bytes.
    bool take(std::uint64_t& value, int width);
    void put(std::uint64_t value, int width);
    // Reads n reals at once, so a short read changes none of them.
    bool takeReals(double* values, int n);
    template <class Int>
    KoGe::ErrorStatus readInteger(Int* value);
    template <class Int>
    KoGe::ErrorStatus writeInteger(Int value);

    std::vector<std::uint8_t> mOut;
    const std::uint8_t* mIn = nullptr;
    std::size_t mInSize = 0;
    std::size_t mInPos = 0;
};

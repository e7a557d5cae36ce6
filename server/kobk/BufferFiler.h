#pragma once
// The geometry filer over a ByteCursor: built on the stack around one
// KoGeFileIO call. Writes append; a read that would pass the end answers
// KoGe::kEndOfFile, leaves its destination as it was (a boolean becomes
// false) and marks the cursor failed, so the geometry reader stops there.

#include "koge/KoGeFiler.h"

namespace kobk {

class ByteCursor;

class BufferFiler final : public KoGeFiler {
public:
    explicit BufferFiler(ByteCursor* cursor) : mCursor(cursor) {}

    KoGe::ErrorStatus readBool(bool* value) override;
    KoGe::ErrorStatus writeBool(bool value) override;
    KoGe::ErrorStatus readChar(char* value) override;
    KoGe::ErrorStatus writeChar(char value) override;
    KoGe::ErrorStatus readInt8(std::int8_t* value) override;
    KoGe::ErrorStatus writeInt8(std::int8_t value) override;
    KoGe::ErrorStatus readAlignment() override;
    KoGe::ErrorStatus writeAlignment() override;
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
    KoGe::ErrorStatus flush() override;
    KoGe::ErrorStatus readBytes(void* buffer, std::int32_t count) override;
    KoGe::ErrorStatus writeBytes(const void* buffer, std::int32_t count) override;
    ~BufferFiler() override = default;

private:
    template <class T>
    KoGe::ErrorStatus readValue(T* value);
    template <class T>
    KoGe::ErrorStatus writeValue(T value);
    // Reals read together succeed or fail together.
    template <std::size_t N>
    KoGe::ErrorStatus readReals(double (&reals)[N]);
    template <std::size_t N>
    KoGe::ErrorStatus writeReals(const double (&reals)[N]);

    ByteCursor* mCursor;
};

} // namespace kobk

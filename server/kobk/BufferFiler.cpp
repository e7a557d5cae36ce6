/*
 * Turns the geometry library's field calls into bytes of a ByteCursor and back. Scalars go through
 * readValue and writeValue, points and vectors through readReals and writeReals, and raw bytes
 * straight to the cursor. Reads report a short image in their status. Writes of values answer kOk
 * even when the cursor cannot take the bytes, so whoever drives the filer must also look at the
 * cursor's failed flag.
 */
#include "server/kobk/BufferFiler.h"

#include "server/kobk/ByteCursor.h"

namespace kobk {

// Reads into a local first, so a failed read leaves the destination alone. With a null destination
// the bytes are still consumed, which skips the field.
template <class T>
KoGe::ErrorStatus BufferFiler::readValue(T* value) {
    T read{};
    if (!mCursor->read(read))
        return KoGe::kEndOfFile;
    if (value)
        *value = read;
    return KoGe::kOk;
}

template <class T>
KoGe::ErrorStatus BufferFiler::writeValue(T value) {
    mCursor->write(value);
    return KoGe::kOk;
}

// One bounds check and one copy for the whole group.
template <std::size_t N>
KoGe::ErrorStatus BufferFiler::readReals(double (&reals)[N]) {
    // For N = 3 this asks for 24 bytes; with 20 left it yields null, no real is set and the cursor
    // moves to its end.
    const std::uint8_t* bytes = mCursor->takeSpan(N * sizeof(double));
    if (!bytes)
        return KoGe::kEndOfFile;
    for (std::size_t i = 0; i < N; ++i)
        reals[i] = ByteCursor::fromLittleEndian<double>(bytes + i * sizeof(double));
    return KoGe::kOk;
}

template <std::size_t N>
KoGe::ErrorStatus BufferFiler::writeReals(const double (&reals)[N]) {
    // On null the cursor has already marked itself failed, so there is nothing to fill.
    if (std::uint8_t* bytes = mCursor->appendSpan(N * sizeof(double))) {
        for (std::size_t i = 0; i < N; ++i)
            ByteCursor::toLittleEndian(reals[i], bytes + i * sizeof(double));
    }
    return KoGe::kOk;
}

// A boolean takes four bytes and any nonzero word counts as true. The destination is set even
// after a failed read, from the initial 0.
KoGe::ErrorStatus BufferFiler::readBool(bool* value) {
    std::uint32_t stored = 0;
    const KoGe::ErrorStatus status = readValue(&stored);
    if (value)
        *value = stored != 0;
    return status;
}

KoGe::ErrorStatus BufferFiler::writeBool(bool value) {
    return writeValue(static_cast<std::uint32_t>(value ? 1 : 0));
}

KoGe::ErrorStatus BufferFiler::readChar(char* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeChar(char value) {
    return writeValue(value);
}
KoGe::ErrorStatus BufferFiler::readInt8(std::int8_t* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeInt8(std::int8_t value) {
    return writeValue(value);
}
// The format has no padding, so alignment moves nothing; reader and writer must agree on this.
KoGe::ErrorStatus BufferFiler::readAlignment() {
    return KoGe::kOk;
}
KoGe::ErrorStatus BufferFiler::writeAlignment() {
    return KoGe::kOk;
}
KoGe::ErrorStatus BufferFiler::readInt16(std::int16_t* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeInt16(std::int16_t value) {
    return writeValue(value);
}
KoGe::ErrorStatus BufferFiler::readInt32(std::int32_t* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeInt32(std::int32_t value) {
    return writeValue(value);
}
KoGe::ErrorStatus BufferFiler::readUInt8(std::uint8_t* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeUInt8(std::uint8_t value) {
    return writeValue(value);
}
KoGe::ErrorStatus BufferFiler::readUInt16(std::uint16_t* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeUInt16(std::uint16_t value) {
    return writeValue(value);
}
KoGe::ErrorStatus BufferFiler::readUInt32(std::uint32_t* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeUInt32(std::uint32_t value) {
    return writeValue(value);
}
KoGe::ErrorStatus BufferFiler::readDouble(double* value) {
    return readValue(value);
}
KoGe::ErrorStatus BufferFiler::writeDouble(double value) {
    return writeValue(value);
}

KoGe::ErrorStatus BufferFiler::readPoint2d(KoGePoint2d* value) {
    double reals[2];
    const KoGe::ErrorStatus status = readReals(reals);
    // The array is filled only on kOk, so its reals must not be used otherwise.
    if (status == KoGe::kOk && value)
        *value = {reals[0], reals[1]};
    return status;
}

KoGe::ErrorStatus BufferFiler::writePoint2d(const KoGePoint2d& value) {
    return writeReals({value.x, value.y});
}

KoGe::ErrorStatus BufferFiler::readPoint3d(KoGePoint3d* value) {
    double reals[3];
    const KoGe::ErrorStatus status = readReals(reals);
    if (status == KoGe::kOk && value)
        *value = {reals[0], reals[1], reals[2]};
    return status;
}

KoGe::ErrorStatus BufferFiler::writePoint3d(const KoGePoint3d& value) {
    return writeReals({value.x, value.y, value.z});
}

KoGe::ErrorStatus BufferFiler::readVector2d(KoGeVector2d* value) {
    double reals[2];
    const KoGe::ErrorStatus status = readReals(reals);
    if (status == KoGe::kOk && value)
        *value = {reals[0], reals[1]};
    return status;
}

KoGe::ErrorStatus BufferFiler::writeVector2d(const KoGeVector2d& value) {
    return writeReals({value.x, value.y});
}

KoGe::ErrorStatus BufferFiler::readVector3d(KoGeVector3d* value) {
    double reals[3];
    const KoGe::ErrorStatus status = readReals(reals);
    if (status == KoGe::kOk && value)
        *value = {reals[0], reals[1], reals[2]};
    return status;
}

KoGe::ErrorStatus BufferFiler::writeVector3d(const KoGeVector3d& value) {
    return writeReals({value.x, value.y, value.z});
}

KoGe::ErrorStatus BufferFiler::flush() {
    return KoGe::kOk;
}

KoGe::ErrorStatus BufferFiler::readBytes(void* buffer, std::int32_t count) {
    // Rejects a negative count before the cast below, where -1 would become a huge unsigned width.
    // A null buffer is accepted when count is 0.
    if (count < 0 || (count > 0 && !buffer)) {
        // Also moves a reading cursor to its end, so later fields cannot be read from a wrong
        // offset.
        mCursor->markTruncated();
        return KoGe::kInvalidInput;
    }
    return mCursor->take(buffer, static_cast<std::uint64_t>(count)) ? KoGe::kOk : KoGe::kEndOfFile;
}

KoGe::ErrorStatus BufferFiler::writeBytes(const void* buffer, std::int32_t count) {
    if (count < 0 || (count > 0 && !buffer)) {
        // Only the flag is set: bytes already written stay in the array.
        mCursor->setFailed();
        return KoGe::kInvalidInput;
    }
    mCursor->append(buffer, static_cast<std::uint64_t>(count));
    return KoGe::kOk;
}

} // namespace kobk

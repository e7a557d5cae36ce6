#pragma once
// The geometry filer over a ByteCursor: built on the stack around one
// KoGeFileIO call. Writes append; a read that would pass the end answers
// KoGe::kEndOfFile, leaves its destination as it was (a boolean becomes
// false) and marks the cursor failed, so the geometry reader stops there.
//
// Every operation is defined here and the class is final, so a field call
// made on a filer of this class compiles to the cursor's own bounds check
// and copy.

#include "koge/KoGeFiler.h"
#include "server/kobk/ByteCursor.h"

namespace kobk {

// Adapts the library's virtual filer interface to a cursor. The filer keeps no position or error
// of its own: both live in the cursor, so filers built one after another over the same cursor
// continue where the last one stopped.
class BufferFiler final : public KoGeFiler {
public:
    // The cursor is borrowed and dereferenced without a check, so it must be non-null and outlive
    // the filer.
    explicit BufferFiler(ByteCursor* cursor) : mCursor(cursor) {}

    KoGe::ErrorStatus readBool(bool* value) override {
        // Starts at 0 so that a failed read, which leaves it untouched, yields false below.
        std::uint32_t stored = 0;
        const KoGe::ErrorStatus status = readValue(&stored);
        if (value)
            *value = stored != 0;
        return status;
    }
    KoGe::ErrorStatus writeBool(bool value) override {
        // Widened to 32 bits to match readBool: true goes out as the bytes 01 00 00 00.
        return writeValue(static_cast<std::uint32_t>(value ? 1 : 0));
    }
    KoGe::ErrorStatus readChar(char* value) override { return readValue(value); }
    KoGe::ErrorStatus writeChar(char value) override { return writeValue(value); }
    KoGe::ErrorStatus readInt8(std::int8_t* value) override { return readValue(value); }
    KoGe::ErrorStatus writeInt8(std::int8_t value) override { return writeValue(value); }
    // Both directions treat alignment as a no-op; changing one alone would shift the fields after
    // it.
    KoGe::ErrorStatus readAlignment() override { return KoGe::kOk; }
    KoGe::ErrorStatus writeAlignment() override { return KoGe::kOk; }
    KoGe::ErrorStatus readInt16(std::int16_t* value) override { return readValue(value); }
    KoGe::ErrorStatus writeInt16(std::int16_t value) override { return writeValue(value); }
    KoGe::ErrorStatus readInt32(std::int32_t* value) override { return readValue(value); }
    KoGe::ErrorStatus writeInt32(std::int32_t value) override { return writeValue(value); }
    KoGe::ErrorStatus readUInt8(std::uint8_t* value) override { return readValue(value); }
    KoGe::ErrorStatus writeUInt8(std::uint8_t value) override { return writeValue(value); }
    KoGe::ErrorStatus readUInt16(std::uint16_t* value) override { return readValue(value); }
    KoGe::ErrorStatus writeUInt16(std::uint16_t value) override { return writeValue(value); }
    KoGe::ErrorStatus readUInt32(std::uint32_t* value) override { return readValue(value); }
    KoGe::ErrorStatus writeUInt32(std::uint32_t value) override { return writeValue(value); }
    KoGe::ErrorStatus readDouble(double* value) override { return readValue(value); }
    KoGe::ErrorStatus writeDouble(double value) override { return writeValue(value); }
    KoGe::ErrorStatus readPoint2d(KoGePoint2d* value) override { return readGroup<2>(value); }
    KoGe::ErrorStatus writePoint2d(const KoGePoint2d& value) override {
        return writeGroup<2>(value);
    }
    KoGe::ErrorStatus readPoint3d(KoGePoint3d* value) override { return readGroup<3>(value); }
    KoGe::ErrorStatus writePoint3d(const KoGePoint3d& value) override {
        return writeGroup<3>(value);
    }
    KoGe::ErrorStatus readVector2d(KoGeVector2d* value) override { return readGroup<2>(value); }
    KoGe::ErrorStatus writeVector2d(const KoGeVector2d& value) override {
        return writeGroup<2>(value);
    }
    KoGe::ErrorStatus readVector3d(KoGeVector3d* value) override { return readGroup<3>(value); }
    KoGe::ErrorStatus writeVector3d(const KoGeVector3d& value) override {
        return writeGroup<3>(value);
    }
    KoGe::ErrorStatus flush() override { return KoGe::kOk; }
    KoGe::ErrorStatus readBytes(void* buffer, std::int32_t count) override {
        // Checked ahead of the cast: a count of -1 would turn into 2^64 - 1. Zero bytes with a
        // null buffer pass.
        if (count < 0 || (count > 0 && !buffer)) {
            mCursor->markTruncated();
            return KoGe::kInvalidInput;
        }
        // All or nothing: when fewer than count bytes remain, none are copied and the cursor ends
        // up failed at its end.
        return mCursor->take(buffer, static_cast<std::uint64_t>(count)) ? KoGe::kOk
                                                                        : KoGe::kEndOfFile;
    }
    KoGe::ErrorStatus writeBytes(const void* buffer, std::int32_t count) override {
        if (count < 0 || (count > 0 && !buffer)) {
            // Records the refusal in the cursor as well, so it is seen even if the returned status
            // is dropped.
            mCursor->setFailed();
            return KoGe::kInvalidInput;
        }
        // The append answers nothing; a cursor that cannot take the bytes sets its failed flag,
        // and kOk is still returned.
        mCursor->append(buffer, static_cast<std::uint64_t>(count));
        return KoGe::kOk;
    }
    ~BufferFiler() override = default;

private:
    template <class T>
    KoGe::ErrorStatus readValue(T* value) {
        // The cursor reads into a local, so value may be null, in which case the field is skipped.
        T read{};
        if (!mCursor->read(read))
            return KoGe::kEndOfFile;
        if (value)
            *value = read;
        return KoGe::kOk;
    }
    template <class T>
    KoGe::ErrorStatus writeValue(T value) {
        mCursor->write(value);
        return KoGe::kOk;
    }
    // Reals read together succeed or fail together: one bounds check and one
    // copy for the group.
    template <std::size_t N>
    KoGe::ErrorStatus readReals(double (&reals)[N]) {
        // Two reals need 16 bytes, three need 24. With 16 left, a 3d read fails and delivers no x
        // or y.
        const std::uint8_t* bytes = mCursor->takeSpan(N * sizeof(double));
        if (!bytes)
            return KoGe::kEndOfFile;
        for (std::size_t i = 0; i < N; ++i)
            reals[i] = ByteCursor::fromLittleEndian<double>(bytes + i * sizeof(double));
        return KoGe::kOk;
    }
    // A point or vector of N reals, x first.
    template <std::size_t N, class Group>
    KoGe::ErrorStatus readGroup(Group* value) {
        double reals[N];
        const KoGe::ErrorStatus status = readReals(reals);
        // With a null value the group's bytes are still consumed, and the caller gets the status
        // of that read.
        if (status != KoGe::kOk || !value)
            return status;
        // The branch for the other size is not instantiated, so a 2d Group needs no third member.
        // Any N other than 2 takes the three-real branch, so N must be 2 or 3.
        if constexpr (N == 2)
            *value = {reals[0], reals[1]};
        else
            *value = {reals[0], reals[1], reals[2]};
        return status;
    }
    template <std::size_t N, class Group>
    KoGe::ErrorStatus writeGroup(const Group& value) {
        if constexpr (N == 2)
            return writeReals({value.x, value.y});
        else
            return writeReals({value.x, value.y, value.z});
    }
    template <std::size_t N>
    KoGe::ErrorStatus writeReals(const double (&reals)[N]) {
        // The span is already counted into the cursor's size, so the loop must fill all of it.
        if (std::uint8_t* bytes = mCursor->appendSpan(N * sizeof(double))) {
            for (std::size_t i = 0; i < N; ++i)
                ByteCursor::toLittleEndian(reals[i], bytes + i * sizeof(double));
        }
        return KoGe::kOk;
    }

    ByteCursor* mCursor;
};

} // namespace kobk

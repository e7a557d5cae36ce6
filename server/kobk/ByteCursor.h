#pragma once
// The byte buffer in which an exchanged record is built (writing mode: the
// cursor owns a growable vector) or parsed (reading mode: the cursor borrows
// the bytes). Everything is little-endian with no padding.
//
// A read that would pass the end takes nothing: the destination keeps its
// value, the position moves to the end and the cursor remembers the failure,
// so a cut-off or inconsistent image never passes for a whole record. Writers
// set the same flag when a value does not fit its field.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace kobk {

class ByteCursor {
public:
    static constexpr std::size_t kInitialCapacity = 1024;

    // Writing mode, with an empty vector of kInitialCapacity bytes reserved.
    ByteCursor();
    // Reading mode over borrowed bytes, position 0.
    ByteCursor(const std::uint8_t* bytes, std::uint64_t size);
    ~ByteCursor();
    ByteCursor(const ByteCursor&) = delete;
    ByteCursor& operator=(const ByteCursor&) = delete;

    // Writing mode frees the vector; reading mode forgets the borrowed bytes.
    void release();

    bool isWriting() const { return mMode == Mode::Writing; }
    const std::uint8_t* data() const;
    std::uint64_t size() const;
    std::uint64_t position() const { return mPosition; }
    std::uint64_t remaining() const { return size() - mPosition; }
    bool failed() const { return mFailed; }
    void setFailed() { mFailed = true; }
    // The image ends before what it announces: nothing more is read from it.
    void markTruncated();

    // Inline: every field of every record passes through these two.
    bool take(void* destination, std::uint64_t width) {
        if (mMode == Mode::Writing || width > mSize - mPosition) {
            markTruncated();
            return false;
        }
        if (width > 0)
            std::memcpy(destination, mBorrowed + mPosition, width);
        mPosition += width;
        return true;
    }

    void append(const void* source, std::uint64_t width) {
        if (mMode != Mode::Writing || !mVector) {
            mFailed = true;
            return;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        mVector->insert(mVector->end(), bytes, bytes + width);
    }

    template <class T>
    bool read(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        std::uint8_t bytes[sizeof(T)];
        if (!take(bytes, sizeof(T)))
            return false;
        value = fromLittleEndian<T>(bytes);
        return true;
    }

    template <class T>
    void write(T value) {
        static_assert(std::is_arithmetic_v<T>);
        std::uint8_t bytes[sizeof(T)];
        toLittleEndian(value, bytes);
        append(bytes, sizeof(T));
    }

private:
    enum class Mode : std::int32_t { Reading = 0, Writing = 1 };

    template <class T>
    static T fromLittleEndian(const std::uint8_t* bytes) {
        using Bits = std::conditional_t<
            sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        Bits bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<Bits>(static_cast<Bits>(bytes[i]) << (8 * i));
        return std::bit_cast<T>(bits);
    }

    template <class T>
    static void toLittleEndian(T value, std::uint8_t* bytes) {
        using Bits = std::conditional_t<
            sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        const Bits bits = std::bit_cast<Bits>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }

    std::unique_ptr<std::vector<std::uint8_t>> mVector;
    const std::uint8_t* mBorrowed = nullptr;
    std::uint64_t mSize = 0;
    std::uint64_t mPosition = 0;
    Mode mMode;
    bool mFailed = false;
};

} // namespace kobk

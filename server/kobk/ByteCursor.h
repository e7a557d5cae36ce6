#pragma once
// The byte buffer in which an exchanged record is built (writing mode: the
// cursor owns a growable byte array) or parsed (reading mode: the cursor
// borrows the bytes). Everything is little-endian with no padding.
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

namespace kobk {

class ByteCursor {
public:
    static constexpr std::size_t kInitialCapacity = 1024;

    // Writing mode, with an empty array of kInitialCapacity bytes reserved.
    ByteCursor();
    // Reading mode over borrowed bytes, position 0.
    ByteCursor(const std::uint8_t* bytes, std::uint64_t size)
        : mBorrowed(bytes), mSize(bytes ? size : 0), mMode(Mode::Reading) {}
    ~ByteCursor() { release(); }
    ByteCursor(const ByteCursor&) = delete;
    ByteCursor& operator=(const ByteCursor&) = delete;

    // Writing mode frees the array; reading mode forgets the borrowed bytes.
    void release() {
        mOwned.reset();
        mCapacity = 0;
        mBorrowed = nullptr;
        mSize = 0;
        mPosition = 0;
    }

    bool isWriting() const { return mMode == Mode::Writing; }
    const std::uint8_t* data() const { return isWriting() ? mOwned.get() : mBorrowed; }
    // Reading mode: the borrowed byte count; writing mode: the bytes written.
    std::uint64_t size() const { return mSize; }
    std::uint64_t position() const { return mPosition; }
    std::uint64_t remaining() const { return mSize - mPosition; }
    bool failed() const { return mFailed; }
    void setFailed() { mFailed = true; }
    // The image ends before what it announces: nothing more is read from it.
    void markTruncated() {
        if (!isWriting())
            mPosition = mSize;
        mFailed = true;
    }
    // Writing mode: room for at least `width` more bytes without regrowing.
    void reserve(std::uint64_t width);

    // Reading mode: the next `width` (> 0) bytes, or null (and the image
    // marked cut off) when fewer are left. The caller copies them out at once.
    const std::uint8_t* takeSpan(std::uint64_t width) {
        if (!canTake(width))
            return nullptr;
        const std::uint8_t* bytes = mBorrowed + mPosition;
        mPosition += width;
        return bytes;
    }

    bool take(void* destination, std::uint64_t width) {
        if (!canTake(width))
            return false;
        if (width > 0)
            std::memcpy(destination, mBorrowed + mPosition, width);
        mPosition += width;
        return true;
    }

    // Writing mode: `width` new bytes at the end for the caller to fill at
    // once, or null (and the cursor failed) when the cursor cannot write.
    std::uint8_t* appendSpan(std::uint64_t width) {
        if (width > mCapacity - mSize || mCapacity == 0)
            return growFor(width);
        std::uint8_t* bytes = mOwned.get() + mSize;
        mSize += width;
        return bytes;
    }

    void append(const void* source, std::uint64_t width) {
        std::uint8_t* bytes = appendSpan(width);
        if (bytes && width > 0)
            std::memcpy(bytes, source, width);
    }

    template <class T>
    bool read(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        const std::uint8_t* bytes = takeSpan(sizeof(T));
        if (!bytes)
            return false;
        value = fromLittleEndian<T>(bytes);
        return true;
    }

    template <class T>
    void write(T value) {
        static_assert(std::is_arithmetic_v<T>);
        if (std::uint8_t* bytes = appendSpan(sizeof(T)))
            toLittleEndian(value, bytes);
    }

    template <class T>
    static T fromLittleEndian(const std::uint8_t* bytes) {
        using Bits = BitsOf<T>;
        Bits bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, bytes, sizeof(T));
        } else {
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bits |= static_cast<Bits>(static_cast<Bits>(bytes[i]) << (8 * i));
        }
        return std::bit_cast<T>(bits);
    }

    template <class T>
    static void toLittleEndian(T value, std::uint8_t* bytes) {
        const auto bits = std::bit_cast<BitsOf<T>>(value);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes, &bits, sizeof(T));
        } else {
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }

private:
    enum class Mode : std::int32_t { Reading = 0, Writing = 1 };

    template <class T>
    using BitsOf = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

    bool canTake(std::uint64_t width) {
        if (mMode == Mode::Writing || width > mSize - mPosition) {
            markTruncated();
            return false;
        }
        return true;
    }

    // Out of line: the rare path of appendSpan.
    std::uint8_t* growFor(std::uint64_t width);
    // A new array of at least max(size + width, atLeast) bytes holding the
    // bytes written so far; false (and the cursor failed) when it cannot write.
    bool regrow(std::uint64_t width, std::uint64_t atLeast);

    // Writing mode only; mCapacity stays 0 in reading mode and after release,
    // so every append there takes the checked path.
    std::unique_ptr<std::uint8_t[]> mOwned;
    std::uint64_t mCapacity = 0;
    const std::uint8_t* mBorrowed = nullptr;
    std::uint64_t mSize = 0;
    std::uint64_t mPosition = 0;
    Mode mMode;
    bool mFailed = false;
};

} // namespace kobk

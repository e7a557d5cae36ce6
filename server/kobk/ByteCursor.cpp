/*
 * Holds the allocating side of the cursor: the initial array and its growth, both for writing
 * mode.
 */
#include "server/kobk/ByteCursor.h"

#include <algorithm>
#include <limits>

namespace kobk {

ByteCursor::ByteCursor()
    : mOwned(std::make_unique_for_overwrite<std::uint8_t[]>(kInitialCapacity)),
      mCapacity(kInitialCapacity), mMode(Mode::Writing) {}

// Grows to exactly mSize + width, since the 0 sets no higher minimum; the size does not change.
void ByteCursor::reserve(std::uint64_t width) {
    if (width > mCapacity - mSize)
        regrow(width, 0);
}

// With 1020 of 1024 bytes used, 8 more need 1028, so the array grows to 2048.
std::uint8_t* ByteCursor::growFor(std::uint64_t width) {
    // Doubling keeps appends amortised constant.
    if (!regrow(width, mCapacity * 2))
        return nullptr;
    std::uint8_t* bytes = mOwned.get() + mSize;
    mSize += width;
    return bytes;
}

bool ByteCursor::regrow(std::uint64_t width, std::uint64_t atLeast) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::size_t>::max() / 2;
    // Compared by subtraction because mSize + width could wrap, while kMax - mSize cannot.
    if (!isWriting() || !mOwned || width > kMax - mSize) {
        mFailed = true;
        return false;
    }
    const std::uint64_t capacity = std::max(mSize + width, std::min(kMax, atLeast));
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (mSize > 0)
        std::memcpy(grown.get(), mOwned.get(), mSize);
    mOwned = std::move(grown);
    mCapacity = capacity;
    return true;
}

} // namespace kobk

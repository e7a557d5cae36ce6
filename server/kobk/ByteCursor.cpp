#include "server/kobk/ByteCursor.h"

namespace kobk {

ByteCursor::ByteCursor()
    : mVector(std::make_unique<std::vector<std::uint8_t>>()), mMode(Mode::Writing) {
    mVector->reserve(kInitialCapacity);
}

ByteCursor::ByteCursor(const std::uint8_t* bytes, std::uint64_t size)
    : mBorrowed(bytes), mSize(bytes ? size : 0), mMode(Mode::Reading) {}

ByteCursor::~ByteCursor() {
    release();
}

void ByteCursor::release() {
    mVector.reset();
    mBorrowed = nullptr;
    mSize = 0;
    mPosition = 0;
}

const std::uint8_t* ByteCursor::data() const {
    if (isWriting())
        return mVector ? mVector->data() : nullptr;
    return mBorrowed;
}

std::uint64_t ByteCursor::size() const {
    if (isWriting())
        return mVector ? mVector->size() : 0;
    return mSize;
}

void ByteCursor::markTruncated() {
    if (!isWriting())
        mPosition = mSize;
    mFailed = true;
}

bool ByteCursor::take(void* destination, std::uint64_t width) {
    if (isWriting() || width > remaining()) {
        markTruncated();
        return false;
    }
    if (width > 0)
        std::memcpy(destination, mBorrowed + mPosition, width);
    mPosition += width;
    return true;
}

void ByteCursor::append(const void* source, std::uint64_t width) {
    if (!isWriting() || !mVector) {
        mFailed = true;
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    mVector->insert(mVector->end(), bytes, bytes + width);
}

} // namespace kobk

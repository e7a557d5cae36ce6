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

} // namespace kobk

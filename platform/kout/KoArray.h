/*
 * Wraps std::vector with int indexes and growth by a fixed step. append and setLogicalLength call
 * reserveFor first, which rounds the capacity up to a multiple of the step, so the vector does not
 * need to grow by its own rule. Element access and removal by index are checked and throw
 * std::out_of_range for an index outside the array.
 */
#pragma once
// The host's growable array: capacity grows by a fixed step.

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class KoArray {
public:
    // A step of zero or less falls back to 8, which keeps the division in reserveFor valid.
    explicit KoArray(int initialCapacity = 0, int growLength = 8)
        : mGrowLength(growLength > 0 ? growLength : 8) {
        if (initialCapacity > 0) {
            mItems.reserve(static_cast<std::size_t>(initialCapacity));
        }
    }

    int length() const { return static_cast<int>(mItems.size()); }
    bool isEmpty() const { return mItems.empty(); }
    int growLength() const { return mGrowLength; }
    int physicalLength() const { return static_cast<int>(mItems.capacity()); }

    T& operator[](int index) { return mItems.at(static_cast<std::size_t>(index)); }
    const T& operator[](int index) const { return mItems.at(static_cast<std::size_t>(index)); }
    T& at(int index) { return (*this)[index]; }
    const T& at(int index) const { return (*this)[index]; }
    // On an empty array both first and last throw: last asks for index -1, which becomes a huge
    // unsigned value.
    T& first() { return at(0); }
    T& last() { return at(length() - 1); }

    // Answers the index of the new element.
    int append(const T& value) {
        reserveFor(mItems.size() + 1);
        mItems.push_back(value);
        return length() - 1;
    }
    KoArray& removeAt(int index) {
        // The index is checked before erase runs, because erasing at an iterator outside the
        // vector is undefined.
        mItems.erase(mItems.begin() + checked(index));
        return *this;
    }
    KoArray& removeLast() { return removeAt(length() - 1); }
    // Removes only the first equal element; later duplicates stay.
    bool remove(const T& value) {
        int index = find(value);
        if (index < 0) {
            return false;
        }
        removeAt(index);
        return true;
    }
    KoArray& removeAll() {
        mItems.clear();
        return *this;
    }
    // New elements are value-initialised (0 for numbers and pointers).
    KoArray& setLogicalLength(int newLength) {
        // A negative length counts as 0 and empties the array. Shrinking keeps the capacity.
        std::size_t size = newLength > 0 ? static_cast<std::size_t>(newLength) : 0;
        reserveFor(size);
        mItems.resize(size);
        return *this;
    }
    int find(const T& value) const {
        auto it = std::find(mItems.begin(), mItems.end(), value);
        return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
    }
    bool contains(const T& value) const { return find(value) >= 0; }

    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    std::ptrdiff_t checked(int index) const {
        (void)mItems.at(static_cast<std::size_t>(index));
        return index;
    }
    void reserveFor(std::size_t size) {
        if (size <= mItems.capacity()) {
            return;
        }
        std::size_t step = static_cast<std::size_t>(mGrowLength);
        // Rounds up to whole steps: for size 9 and step 8, (9 + 7) / 8 * 8 = 16.
        mItems.reserve((size + step - 1) / step * step);
    }

    std::vector<T> mItems;
    int mGrowLength;
};

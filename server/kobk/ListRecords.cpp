#include "server/kobk/ListRecords.h"

#include "server/kobk/GeometryFields.h"
#include "server/kobk/GeometryRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace kobk {

namespace {

// Whether every element's image is as long as the first: then the first one
// sizes the list. Curves differ in length, so the first one says little:
// their room ahead is sized as if each took kVaryingWidth bytes, more than
// most curves take, and beyond that the buffer grows as it fills.
enum class Width { Uniform, Varying };
constexpr std::uint64_t kVaryingWidth = 256;

template <Width width, class T, class Element>
ByteCursor& writeEach(ByteCursor& cursor, const std::vector<T>& items, Element element) {
    if (items.empty())
        return cursor;
    // Held here: the bytes written could alias the list's own fields.
    const T* item = items.data();
    const T* const end = item + items.size();
    const std::uint64_t before = cursor.size();
    element(cursor, *item);
    const std::uint64_t first = width == Width::Uniform ? cursor.size() - before : kVaryingWidth;
    cursor.reserve((items.size() - 1) * first);
    while (++item != end)
        element(cursor, *item);
    return cursor;
}

// Every element reader either advances or ends the image, so this ends. A
// list is sized from the first element's bytes, so never beyond what the
// bytes left can hold; a varying one as if no element were shorter than a
// curve kind and a point. The elements are read from a cursor of this
// function's own over the rest of the image, which the compiler can keep in
// registers; the image's cursor then takes what they took.
template <Width width, class T, class Element>
ByteCursor& readToEnd(ByteCursor& cursor, std::vector<T>& items, Element element) {
    constexpr std::uint64_t kShortestVarying = sizeof(std::uint32_t) + 3 * sizeof(double);
    items.clear();
    if (cursor.failed())
        return cursor;
    if (cursor.isWriting()) {
        if (cursor.remaining() > 0)
            cursor.markTruncated(); // as any read from it would
        return cursor;
    }
    ByteCursor rest(cursor.data() + cursor.position(), cursor.remaining());
    while (rest.remaining() > 0) {
        T item{};
        const std::uint64_t before = rest.position();
        element(rest, item);
        if (rest.failed())
            break;
        const std::uint64_t taken = rest.position() - before;
        if (taken == 0) {
            items.push_back(item);
            rest.markTruncated();
            break;
        }
        if (items.empty())
            items.reserve(1 + rest.remaining() / (width == Width::Uniform
                                                      ? taken
                                                      : std::max(taken, kShortestVarying)));
        items.push_back(item);
    }
    if (rest.failed())
        cursor.markTruncated();
    else if (rest.position() > 0)
        cursor.takeSpan(rest.position());
    return cursor;
}

// Fixed-width values in one span each way.
template <class T>
ByteCursor& writeValues(ByteCursor& cursor, const std::vector<T>& values) {
    if (values.empty())
        return cursor;
    std::uint8_t* bytes = cursor.appendSpan(values.size() * sizeof(T));
    if (!bytes)
        return cursor;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, values.data(), values.size() * sizeof(T));
    } else {
        for (const T& value : values) {
            ByteCursor::toLittleEndian(value, bytes);
            bytes += sizeof(T);
        }
    }
    return cursor;
}

// The values of a span of little-endian bytes, one at a time, so a list is
// filled from the bytes without being zero-filled first.
template <class T>
class LittleEndianValues {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    explicit LittleEndianValues(const std::uint8_t* bytes) : mBytes(bytes) {}
    T operator*() const { return ByteCursor::fromLittleEndian<T>(mBytes); }
    T operator[](difference_type n) const { return *(*this + n); }
    LittleEndianValues& operator+=(difference_type n) {
        mBytes += n * static_cast<difference_type>(sizeof(T));
        return *this;
    }
    LittleEndianValues& operator-=(difference_type n) { return *this += -n; }
    LittleEndianValues& operator++() { return *this += 1; }
    LittleEndianValues& operator--() { return *this -= 1; }
    LittleEndianValues operator++(int) {
        LittleEndianValues old = *this;
        ++*this;
        return old;
    }
    LittleEndianValues operator--(int) {
        LittleEndianValues old = *this;
        --*this;
        return old;
    }
    friend LittleEndianValues operator+(LittleEndianValues it, difference_type n) {
        return it += n;
    }
    friend LittleEndianValues operator+(difference_type n, LittleEndianValues it) {
        return it += n;
    }
    friend LittleEndianValues operator-(LittleEndianValues it, difference_type n) {
        return it -= n;
    }
    friend difference_type operator-(LittleEndianValues a, LittleEndianValues b) {
        return (a.mBytes - b.mBytes) / static_cast<difference_type>(sizeof(T));
    }
    auto operator<=>(const LittleEndianValues&) const = default;

private:
    const std::uint8_t* mBytes;
};

// A cut-off last value marks the image cut off, as a single read would.
template <class T>
ByteCursor& readValues(ByteCursor& cursor, std::vector<T>& values) {
    values.clear();
    if (cursor.failed())
        return cursor;
    const std::uint64_t count = cursor.remaining() / sizeof(T);
    if (count > 0) {
        const std::uint8_t* bytes = cursor.takeSpan(count * sizeof(T));
        if (!bytes)
            return cursor;
        values.assign(LittleEndianValues<T>(bytes),
                      LittleEndianValues<T>(bytes + count * sizeof(T)));
    }
    if (cursor.remaining() > 0)
        cursor.markTruncated();
    return cursor;
}

void writeOnePoint(ByteCursor& cursor, const KoGePoint3d& point) {
    writeFields(cursor, point);
}
void readOnePoint(ByteCursor& cursor, KoGePoint3d& point) {
    readFields(cursor, point);
}
void writeOneCurve(ByteCursor& cursor, KoGeCurve3d* const& curve) {
    writeCurve(cursor, curve);
}
void readOneCurve(ByteCursor& cursor, KoGeCurve3d*& curve) {
    readCurve(cursor, curve);
}

} // namespace

ByteCursor& writeIdList(ByteCursor& cursor, const IdList& ids) {
    return writeValues(cursor, ids);
}

ByteCursor& writeDocumentIdList(ByteCursor& cursor, const DocumentIdList& ids) {
    return writeValues(cursor, ids);
}

ByteCursor& writePointList(ByteCursor& cursor, const PointList& points) {
    return writeEach<Width::Uniform>(cursor, points, writeOnePoint);
}

ByteCursor& writeCurveList(ByteCursor& cursor, const CurveList& curves) {
    return writeEach<Width::Varying>(cursor, curves, writeOneCurve);
}

ByteCursor& writeSingleId(ByteCursor& cursor, std::uint64_t id) {
    cursor.write(id);
    return cursor;
}

ByteCursor& writeSingle32(ByteCursor& cursor, std::uint32_t value) {
    cursor.write(value);
    return cursor;
}

ByteCursor& readIdList(ByteCursor& cursor, IdList& ids) {
    return readValues(cursor, ids);
}

ByteCursor& readDocumentIdList(ByteCursor& cursor, DocumentIdList& ids) {
    return readValues(cursor, ids);
}

ByteCursor& readPointList(ByteCursor& cursor, PointList& points) {
    return readToEnd<Width::Uniform>(cursor, points, readOnePoint);
}

ByteCursor& readCurveList(ByteCursor& cursor, CurveList& curves) {
    return readToEnd<Width::Varying>(cursor, curves, readOneCurve);
}

ByteCursor& readSingleId(ByteCursor& cursor, std::uint64_t& id) {
    cursor.read(id);
    return cursor;
}

ByteCursor& readSingle32(ByteCursor& cursor, std::uint32_t& value) {
    cursor.read(value);
    return cursor;
}

} // namespace kobk
